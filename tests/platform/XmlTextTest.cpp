// XML texts reach TinyXML with enough terminating bytes that no malformed text makes it read
// beyond them: each text is parsed from the very end of a page that is followed by one that may
// not be read, so a read past the padding ends the test.
#include "platform/res/XmlText.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Two pages, the second unreadable; Place puts bytes at the very end of the first.
class GuardedPage {
public:
    GuardedPage() : m_nPage(static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)))
    {
        void* p = ::mmap(nullptr, 2 * m_nPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::runtime_error("mmap");
        m_pBase = static_cast<char*>(p);
        ::mprotect(m_pBase + m_nPage, m_nPage, PROT_NONE);
    }
    ~GuardedPage() { ::munmap(m_pBase, 2 * m_nPage); }
    GuardedPage(const GuardedPage&) = delete;
    GuardedPage& operator=(const GuardedPage&) = delete;

    const char* Place(const std::string& bytes)
    {
        EXPECT_LE(bytes.size(), m_nPage);
        char* p = m_pBase + m_nPage - bytes.size();
        std::memcpy(p, bytes.data(), bytes.size());
        return p;
    }

private:
    std::size_t m_nPage;
    char* m_pBase;
};

TEST(XmlText, MalformedTextsEndingInsideACharacterStayInsideThePadding)
{
    const char* heads[] = {"<l n=\"", "<l n='", "<l>", "<l><!--", "<l><![CDATA[", "<", "<l ", "<l a=\"1\" ",
                           "<?xml version=\"1.0\"?>", "<?xml ", "<!DOCTYPE ", "<l>&", "<l>&#", "<l></", "\xEF\xBB\xBF"};
    const char* leads[] = {"\xC3", "\xE8", "\xE8\x80", "\xF0", "\xF0\x9F\x98", "\xF4", "\xFE", "\xFF", "\xEF", "\xEF\xBB"};
    GuardedPage page;
    for (const char* head : heads)
        for (const char* lead : leads) {
            const std::string text = std::string(head) + lead;
            TiXmlDocument doc; // what it makes of the text does not matter; that it stays inside does
            doc.Parse(page.Place(plat::PaddedXmlText(text)), nullptr, TIXML_ENCODING_UTF8);
        }
}

TEST(XmlText, ParsesLikeTinyXmlsFileReaderAndNamesTheDocument)
{
    TiXmlDocument doc;
    ASSERT_TRUE(plat::ParseXmlText(doc, "<a>\r\n<b v=\"1\r2\"/>\r</a>", "a.xml"));
    EXPECT_STREQ(doc.Value(), "a.xml");
    const TiXmlElement* b = doc.RootElement()->FirstChildElement("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Row(), 2);
    EXPECT_FALSE(plat::ParseXmlText(doc, "<a><b></a>", "a.xml"));
    EXPECT_EQ(doc.ErrorRow(), 1);
    EXPECT_FALSE(plat::LoadXmlFile(doc, "/no/such/file.xml"));
    EXPECT_EQ(doc.ErrorId(), TiXmlBase::TIXML_ERROR_OPENING_FILE);
}

} // namespace
