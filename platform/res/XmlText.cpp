#include "platform/res/XmlText.h"

#include "platform/base/files.h"

#include <cctype>

namespace plat {

std::string PaddedXmlText(std::string_view text)
{
    std::string padded;
    padded.reserve(text.size() + kXmlTextPadding);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            padded += text[i];
        } else {
            padded += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
    }
    padded.append(kXmlTextPadding, '\0');
    return padded;
}

bool ParseXmlText(TiXmlDocument& doc, std::string_view text, const std::string& strName, TiXmlEncoding encoding)
{
    doc.Clear();
    doc.ClearError();
    doc.SetValue(strName);
    const std::string padded = PaddedXmlText(text);
    doc.Parse(padded.c_str(), nullptr, encoding);
    return !doc.Error();
}

bool LoadXmlFile(TiXmlDocument& doc, const std::string& strNativePath)
{
    const auto bytes = ReadNativeFileBytes(strNativePath);
    if (!bytes) {
        doc.Clear();
        doc.ClearError();
        doc.SetValue(strNativePath);
        doc.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    return ParseXmlText(doc, *bytes, strNativePath);
}

bool DeclaresUtf8(std::string_view bytes, const TiXmlDocument& doc)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return true;
    for (const TiXmlNode* p = doc.FirstChild(); p; p = p->NextSibling())
        if (const TiXmlDeclaration* pDecl = p->ToDeclaration()) {
            std::string enc = pDecl->Encoding();
            for (char& c : enc)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return enc == "utf-8" || enc == "utf8";
        }
    return false;
}

} // namespace plat
