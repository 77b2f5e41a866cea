// A text converter for the library tests: ids map to "T<id>" unless given, multibyte texts are widened byte by byte.
#pragma once

#include "testmenu/OpmLocale.h"

#include <map>

class TestConverter : public OpmLocale::textConverter {
public:
    TestConverter() { OpmLocale::getInstance()->textConverter_ = this; }
    ~TestConverter() override { OpmLocale::getInstance()->textConverter_ = nullptr; }
    void loadText(std::wstring& out, std::uint32_t id) override
    {
        auto it = texts.find(id);
        out = it != texts.end() ? it->second : L"T" + std::to_wstring(id);
    }
    void convertText(std::wstring& out, const std::string& text) override { out.assign(text.begin(), text.end()); }
    void initialize() override {}
    std::map<std::uint32_t, std::wstring> texts;
};
