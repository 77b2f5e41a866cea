// The process-wide locale object of the menu library.
#include "testmenu/OpmLocale.h"

OpmLocale* OpmLocale::getInstance()
{
    static OpmLocale locale; // the named process-wide locale
    return &locale;
}

std::wstring OpmLocale::load(std::uint32_t id)
{
    std::wstring out;
    if (textConverter* c = getInstance()->textConverter_)
        c->loadText(out, id);
    return out;
}

std::wstring OpmLocale::convert(const std::string& text)
{
    std::wstring out;
    if (textConverter* c = getInstance()->textConverter_)
        c->convertText(out, text);
    return out;
}
