// The process-wide locale of the menu library: the text converter that turns ids and multibyte texts into wide texts.
#pragma once

#include <cstdint>
#include <string>

class OpmLocale {
public:
    class textConverter {
    public:
        virtual void loadText(std::wstring& out, std::uint32_t id) = 0;
        virtual void convertText(std::wstring& out, const std::string& text) = 0;
        virtual ~textConverter() = default;
        virtual void initialize() = 0;
    };

    virtual ~OpmLocale() = default;
    // Made on first use, destroyed at program exit.
    static OpmLocale* getInstance();

    textConverter* textConverter_ = nullptr; // installed by the host; none: every text is empty

    // Through the installed converter; the empty text when none is installed.
    static std::wstring load(std::uint32_t id);
    static std::wstring convert(const std::string& text);
};
