// The splitter layout tree read from its XML file: proportions kept on resize, edges found under
// the pointer, drags clamped, tabs parsed, and files that are large, broken or hostile.
#include "panels/UIContain.h"
#include "platform/base/textcodec.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::TempDir;

// Four edges in doubles, not an origin and a size, so a case can also spell a rectangle that lies
// inside out, such as {-5, -5, -50, -50}.
struct rect_t {
    double l, t, r, b;
};

// Copies the edges of every node in GetNodeList's order, which is breadth-first: the root, its
// first child, its second child, then their children. The result holds numbers and not node
// pointers, so it stays readable after a later resize or load.
std::vector<rect_t> Rects(QN::CUIContain& layout)
{
    std::vector<layoutnode_t*> nodes;
    layout.GetNodeList(nodes);
    std::vector<rect_t> rects;
    for (const layoutnode_t* p : nodes)
        rects.push_back({p->left, p->top, p->right, p->bottom});
    return rects;
}

// Wraps one root element as a whole file. The declaration names no encoding, so text passed here
// should stay ASCII; the name-cutting test writes its own declaration.
std::string Splitter(const std::string& root) { return "<?xml version=\"1.0\"?>\n<splitter>" + root + "</splitter>\n"; }

// A side-by-side root of 300 x 200 whose first child ends at 100.
const char kSideBySide[] = "<root index=\"1\" left=\"0\" top=\"0\" right=\"300\" bottom=\"200\" position=\"1\">"
                           "<leftNode index=\"2\" left=\"0\" top=\"0\" right=\"100\" bottom=\"200\" data=\"1\"/>"
                           "<rightNode index=\"3\" left=\"100\" top=\"0\" right=\"300\" bottom=\"200\" data=\"2\"/>"
                           "</root>";

// Root stacked at a quarter; its bottom part side by side at a half.
const char kNested[] =
    "<root index=\"1\" left=\"0\" top=\"0\" right=\"400\" bottom=\"400\" position=\"0\">"
    "<leftNode index=\"2\" left=\"0\" top=\"0\" right=\"400\" bottom=\"100\" data=\"1\"/>"
    "<rightNode index=\"3\" left=\"0\" top=\"100\" right=\"400\" bottom=\"400\" position=\"1\">"
    "<leftNode index=\"4\" left=\"0\" top=\"100\" right=\"200\" bottom=\"400\" data=\"2\"/>"
    "<rightNode index=\"5\" left=\"200\" top=\"100\" right=\"400\" bottom=\"400\" data=\"3\" tabParam=\"3@K|4@M\"/>"
    "</rightNode></root>";

// Each test starts with its own folder and a layout without nodes. Within a test the layout is
// shared, so a loop over cases loads its file again at the start of each round to drop what the
// last one changed.
class LayoutTree : public ::testing::Test {
protected:
    // Loads the splitter text into the layout; answers LoadLayout's result.
    bool Load(const std::string& xml, const std::string& name = "layout.xml")
    {
        // Write answers the path of the file it made, which LoadLayout then reads.
        return m_layout.LoadLayout(m_dir.Write(name, xml)) != FALSE;
    }
    TempDir m_dir;
    QN::CUIContain m_layout{std::make_unique<QN::CUITree>()};
};

// Each split keeps the share its file gave the first child. In the first case that is 100 of 300,
// so a root 900 wide puts the split at 300; in the nested case 100 of 400 becomes 50 of 200 in
// height, and the lower part splits at half of 800.
TEST_F(LayoutTree, ResizingTheRootKeepsEverySplitsProportion)
{
    struct case_t {
        const char* name;
        std::string xml;
        rect_t root;
        std::vector<rect_t> expected; // breadth-first
    };
    // Without a position attribute the root is no split: it grows to 900 x 600 while the children
    // stay at the file's coordinates.
    const std::string kFixed = "<root left=\"0\" top=\"0\" right=\"300\" bottom=\"200\">"
                               "<leftNode left=\"0\" top=\"0\" right=\"100\" bottom=\"200\"/>"
                               "<rightNode left=\"100\" top=\"0\" right=\"300\" bottom=\"200\"/></root>";
    // Both children are 0 wide, so no share can be worked out from them. The split then falls to
    // the middle, 200 of 400.
    const std::string kZeroShare = "<root left=\"0\" top=\"0\" right=\"300\" bottom=\"200\" position=\"1\">"
                                   "<leftNode left=\"50\" top=\"0\" right=\"50\" bottom=\"200\"/>"
                                   "<rightNode left=\"50\" top=\"0\" right=\"50\" bottom=\"200\"/></root>";
    const case_t cases[] = {
        {"side by side, a third", kSideBySide, {0, 0, 900, 600}, {{0, 0, 900, 600}, {0, 0, 300, 600}, {300, 0, 900, 600}}},
        {"side by side, moved", kSideBySide, {30, 10, 330, 110}, {{30, 10, 330, 110}, {30, 10, 130, 110}, {130, 10, 330, 110}}},
        {"stacked then side by side",
         kNested,
         {0, 0, 800, 200},
         {{0, 0, 800, 200}, {0, 0, 800, 50}, {0, 50, 800, 200}, {0, 50, 400, 200}, {400, 50, 800, 200}}},
        {"no position keeps the children", kFixed, {0, 0, 900, 600}, {{0, 0, 900, 600}, {0, 0, 100, 200}, {100, 0, 300, 200}}},
        {"zero share splits in half", kZeroShare, {0, 0, 400, 100}, {{0, 0, 400, 100}, {0, 0, 200, 100}, {200, 0, 400, 100}}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(Splitter(c.xml)));
        // A window of no size first (a page before its first real size, or minimised, whose
        // root lies inside out), which must not lose any proportion.
        m_layout.SetRootRect({0, 0}, {0, 0});
        // Right and bottom lie before left and top here. A share worked out afresh from these
        // sizes would be lost, so the real size that follows shows whether the file's proportion
        // was kept.
        m_layout.SetRootRect({1, 20}, {-1, -1});
        m_layout.SetRootRect({c.root.l, c.root.t}, {c.root.r, c.root.b});
        // Twice: the proportions survive a resize that already applied them.
        m_layout.SetRootRect({c.root.l, c.root.t}, {c.root.r, c.root.b});
        const std::vector<rect_t> got = Rects(m_layout);
        // Stops the test on a wrong count, since the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].l, c.expected[i].l) << "node " << i;
            EXPECT_DOUBLE_EQ(got[i].t, c.expected[i].t) << "node " << i;
            EXPECT_DOUBLE_EQ(got[i].r, c.expected[i].r) << "node " << i;
            EXPECT_DOUBLE_EQ(got[i].b, c.expected[i].b) << "node " << i;
        }
    }
}

// Only node 5 carries tabs. It spans 200 to 400, so its two tabs get 100 pixels each, and the row
// takes the lowest 16 pixels, 384 to 400.
TEST_F(LayoutTree, TabsOfANodeShareItsBottomRow)
{
    ASSERT_TRUE(Load(Splitter(kNested)));
    // The root keeps the size it has in the file, so the expected numbers can be read straight
    // from the XML.
    m_layout.SetRootRect({0, 0}, {400, 400});
    std::vector<layouttab_t> tabs;
    ASSERT_TRUE(m_layout.GetAllTabs(tabs));
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_STREQ(tabs[0].name, "K");
    EXPECT_TRUE(tabs[0].selected); // its id is the node's data
    EXPECT_FALSE(tabs[1].selected);
    EXPECT_DOUBLE_EQ(tabs[0].left, 200);
    EXPECT_DOUBLE_EQ(tabs[0].right, 300);
    EXPECT_DOUBLE_EQ(tabs[1].left, 300);
    EXPECT_DOUBLE_EQ(tabs[1].right, 400);
    EXPECT_DOUBLE_EQ(tabs[1].top, 384);
    EXPECT_DOUBLE_EQ(tabs[1].bottom, 400);
}

// The text is split at each bar, and a piece becomes a tab only if it holds an @. The first @ ends
// the id and the rest is the name: "7@a@b|" gives tab 7 named "a@b", and the empty piece after the
// bar gives nothing.
TEST_F(LayoutTree, TabParamPiecesWithoutAnAtMakeNoTab)
{
    struct case_t {
        std::string param;
        std::vector<std::pair<int, std::string>> tabs;
    };
    const case_t cases[] = {
        {"1@A||x|2@B", {{1, "A"}, {2, "B"}}},
        {"3@", {{3, ""}}},
        {"7@a@b|", {{7, "a@b"}}},
        {"", {}},
        {"|||", {}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.param);
        ASSERT_TRUE(Load(Splitter("<root left=\"0\" top=\"0\" right=\"100\" bottom=\"50\" data=\"2\" tabParam=\"" + c.param + "\"/>")));
        std::vector<layouttab_t> tabs;
        // GetAllTabs answers FALSE when it finds no tab, though the file itself loaded.
        EXPECT_EQ(m_layout.GetAllTabs(tabs) != FALSE, !c.tabs.empty());
        ASSERT_EQ(tabs.size(), c.tabs.size());
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            EXPECT_EQ(tabs[i].id, c.tabs[i].first);
            EXPECT_EQ(tabs[i].name, c.tabs[i].second);
            // The node's data is 2 in every case, so only tab B of the first case is selected.
            EXPECT_EQ(tabs[i].selected, tabs[i].id == 2);
        }
    }
}

// The limit counts GBK bytes, two for each Chinese character. "A" and 15 characters make 31 bytes;
// "AB" and 14 make 30, and the one byte left can't hold half of the next character.
TEST_F(LayoutTree, OverlongNamesAreCutBeforeAHalfCharacter)
{
    // 15 Chinese characters after one ASCII byte: 31 bytes hold the letter and 15 characters;
    // one more ASCII byte in front leaves room for 14 only.
    const std::wstring han(16, L'股');
    for (const bool bUtf8 : {false, true}) {
        SCOPED_TRACE(bUtf8 ? "UTF-8 file" : "GBK file");
        const std::string decl = bUtf8 ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" : "<?xml version=\"1.0\" encoding=\"GB2312\"?>";
        // The bytes must match the encoding declared above. Either way the names are expected in
        // GBK, so a UTF-8 file, with three bytes for each of these characters, is cut at the same
        // character.
        const auto enc = [&](const std::wstring& w) { return bUtf8 ? plat::WideToUtf8(w) : testsupport::Gbk(w); };
        const std::string xml = decl + "<splitter><root left=\"0\" top=\"0\" right=\"100\" bottom=\"50\" tabParam=\"1@" +
                                enc(L"A" + han) + "|2@" + enc(L"AB" + han) + "\"/></splitter>";
        ASSERT_TRUE(Load(xml));
        std::vector<layouttab_t> tabs;
        ASSERT_TRUE(m_layout.GetAllTabs(tabs));
        ASSERT_EQ(tabs.size(), 2u);
        EXPECT_EQ(std::string(tabs[0].name), testsupport::Gbk(L"A" + han.substr(0, 15)));
        EXPECT_EQ(std::string(tabs[1].name), testsupport::Gbk(L"AB" + han.substr(0, 14)));
    }
}

// Pointer and edge are both cut to whole pixels before they are compared: the edge at 100.7 is
// column 100, which 100.9 hits and 101 misses.
TEST_F(LayoutTree, EdgesAreHitOnTheirOwnPixelAndNotOnTheOuterFrame)
{
    // Two levels of splits: the root side by side at 100.7, and its first child stacked at 50.
    // This gives a right edge owned by node 2 and a bottom edge owned by node 4.
    const std::string xml = "<root left=\"0\" top=\"0\" right=\"300\" bottom=\"200\" position=\"1\">"
                            "<leftNode index=\"2\" left=\"0\" top=\"0\" right=\"100.7\" bottom=\"200\" position=\"0\">"
                            "<leftNode index=\"4\" left=\"0\" top=\"0\" right=\"100.7\" bottom=\"50\"/>"
                            "<rightNode index=\"5\" left=\"0\" top=\"50\" right=\"100.7\" bottom=\"200\"/></leftNode>"
                            "<rightNode index=\"3\" left=\"100.7\" top=\"0\" right=\"300\" bottom=\"200\"/></root>";
    ASSERT_TRUE(Load(Splitter(xml)));
    struct case_t {
        double x, y;
        int kind;
        int index; // of the node found; -1 for none
    };
    const case_t cases[] = {
        {100, 80, LAYOUT_EDGE_RIGHT, 2},   // the shared edge belongs to the first child
        {100.9, 80, LAYOUT_EDGE_RIGHT, 2}, // truncated to the edge's pixel column
        {101, 80, LAYOUT_EDGE_NONE, -1},
        {99, 80, LAYOUT_EDGE_NONE, -1},
        {100, 0, LAYOUT_EDGE_NONE, -1},    // the end points are not on the edge
        {100, 200, LAYOUT_EDGE_NONE, -1},
        {40, 50, LAYOUT_EDGE_BOTTOM, 4},
        {0, 80, LAYOUT_EDGE_NONE, -1},     // the outer frame
        {300, 80, LAYOUT_EDGE_NONE, -1},
        {150, 0, LAYOUT_EDGE_NONE, -1},
        {150, 100, LAYOUT_EDGE_NONE, -1},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Starts null for every point, so a node found for an earlier case can't pass as this
        // one's.
        layoutnode_t* pNode = nullptr;
        EXPECT_EQ(m_layout.HitTestEdge({c.x, c.y}, &pNode), c.kind);
        EXPECT_EQ(pNode ? pNode->index : -1, c.index);
    }
}

// A moved edge stays at least 25 pixels from both ends of the split: in a root of 0 to 300, a
// release at 10 gives 25 and one at 400 gives 275. The first child's right and the second's left
// must move together, or a gap or overlap would appear.
TEST_F(LayoutTree, DraggedEdgesStopShortOfTheFarEdges)
{
    struct case_t {
        const char* name;
        layoutpoint_t press, release;
        int result;
        double firstRight; // the first child's right edge afterwards
    };
    const case_t cases[] = {
        {"within the range", {100, 50}, {180, 50}, 2, 180},
        {"near the node's left", {100, 50}, {10, 50}, 2, 25},
        {"beyond the sibling's right", {100, 50}, {400, 50}, 2, 275},
        {"not on an edge", {150, 50}, {180, 50}, -1, 100},
        {"the outer frame", {300, 50}, {250, 50}, -1, 100},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded afresh for each case, because a successful drag changes the tree.
        ASSERT_TRUE(Load(Splitter(kSideBySide)));
        // The release comes first and the press second. The press picks the edge and the release
        // says where it goes; a press that meets no inner edge answers -1 and moves nothing.
        EXPECT_EQ(m_layout.EndDrag(c.release, c.press), c.result);
        std::vector<layoutnode_t*> nodes;
        m_layout.GetNodeList(nodes);
        EXPECT_DOUBLE_EQ(nodes[1]->right, c.firstRight);
        EXPECT_DOUBLE_EQ(nodes[2]->left, c.firstRight);
    }
    // Both bounds in conflict (a split of 40 pixels): the lower one wins.
    ASSERT_TRUE(Load(Splitter("<root left=\"0\" top=\"0\" right=\"40\" bottom=\"200\" position=\"1\">"
                              "<leftNode index=\"2\" left=\"0\" top=\"0\" right=\"20\" bottom=\"200\"/>"
                              "<rightNode index=\"3\" left=\"20\" top=\"0\" right=\"40\" bottom=\"200\"/></root>")));
    // The lower bound is 0 + 25 = 25 and the upper one 40 - 25 = 15, so no place satisfies both.
    // The release at 10 ends at 25.
    EXPECT_EQ(m_layout.EndDrag({10, 50}, {20, 50}), 2);
    std::vector<layoutnode_t*> nodes;
    m_layout.GetNodeList(nodes);
    EXPECT_DOUBLE_EQ(nodes[1]->right, 25);
    // A bottom edge of a side-by-side parent is found but does not move.
    ASSERT_TRUE(Load(Splitter(kNested)));
    // The root of this file is stacked, so the edge takes its new place from the release's y: it
    // goes from 100 to 300.
    EXPECT_EQ(m_layout.EndDrag({100, 300}, {100, 100}), 2); // node 2's bottom, parent stacked
    // Fetched again, as the pointers gathered above belong to a tree that the last load replaced.
    m_layout.GetNodeList(nodes);
    EXPECT_DOUBLE_EQ(nodes[1]->bottom, 300);
    EXPECT_DOUBLE_EQ(nodes[2]->top, 300);
}

// SetNodeView and SetNodeData find a node by its index, while FindViewById goes by the view id
// held in its data. Node 4 has data 2, so its view answers to 2 until the data becomes 7, and only
// to 7 after that.
TEST_F(LayoutTree, LookupsGoByIndexAndViewId)
{
    ASSERT_TRUE(Load(Splitter(kNested)));
    // None of these has a window; only their addresses are compared.
    CWnd a, b, c;
    EXPECT_TRUE(m_layout.SetNodeView(2, &a));
    EXPECT_TRUE(m_layout.SetNodeView(4, &b));
    // No node has index 9, so both setters answer FALSE.
    EXPECT_FALSE(m_layout.SetNodeView(9, &c));
    EXPECT_FALSE(m_layout.SetNodeData(9, 1));
    EXPECT_EQ(m_layout.FindViewById(1), &a);
    EXPECT_EQ(m_layout.FindViewById(2), &b);
    EXPECT_EQ(m_layout.FindViewById(4), nullptr); // a tab that never recorded a view
    EXPECT_EQ(m_layout.FindViewById(7), nullptr);
    EXPECT_TRUE(m_layout.SetNodeData(4, 7));
    EXPECT_EQ(m_layout.FindViewById(7), &b);
    EXPECT_EQ(m_layout.FindViewById(2), nullptr);
}

// A balanced tree of n nodes (n odd), index i for the i-th node breadth-first.
std::string BalancedTree(int n)
{
    // A std::function, because the lambda has to call itself by name. Node i has the children 2i
    // and 2i + 1, which makes each index equal to the node's breadth-first place.
    std::function<std::string(int, const char*)> node = [&](int i, const char* tag) {
        std::string s = std::string("<") + tag + " index=\"" + std::to_string(i) +
                        "\" left=\"0\" top=\"0\" right=\"10\" bottom=\"10\" position=\"" + std::to_string(i % 2) + "\" data=\"" +
                        std::to_string(i) + "\"";
        // A node gets both children or none, hence the odd n: with 6, node 3 would need a node 7
        // and stays a leaf, leaving 5 nodes. With 601, node 300 is the last parent.
        if (2 * i + 1 > n)
            return s + "/>";
        return s + ">" + node(2 * i, "leftNode") + node(2 * i + 1, "rightNode") + "</" + tag + ">";
    };
    return Splitter(node(1, "root"));
}

TEST_F(LayoutTree, ALargeFileLoadsWhole)
{
    ASSERT_TRUE(Load(BalancedTree(601)));
    m_layout.SetRootRect({0, 0}, {1200, 900});
    std::vector<layoutnode_t*> nodes;
    ASSERT_TRUE(m_layout.GetNodeList(nodes));
    ASSERT_EQ(nodes.size(), 601u);
    // An index off by one place would mean a node lost or read out of order.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        ASSERT_EQ(nodes[i]->index, static_cast<int>(i) + 1);
    m_layout.SetNodeView(600, m_layout.FindViewById(1));
    EXPECT_TRUE(m_layout.SetNodeData(601, 5));
}

// A failed load must not touch the tree already held. Each case first loads a good file of three
// nodes, then a bad one, and looks for those three nodes again.
TEST_F(LayoutTree, BrokenOrHostileFilesLeaveTheTreeAsItWas)
{
    std::string deep = "<root left=\"0\" top=\"0\" right=\"10\" bottom=\"10\" position=\"0\">";
    std::string tail;
    // Each round opens one more level and adds two nodes; the closing tags gather in a second
    // string, to be joined behind the first.
    for (int i = 0; i < 100000; ++i) {
        deep += "<leftNode position=\"0\"><rightNode/>";
        tail += "</leftNode>";
    }
    tail += "</root>";
    struct case_t {
        const char* name;
        std::string text; // empty: no file
    };
    const case_t cases[] = {
        {"missing file", ""},
        {"not XML", "<splitter><root"},
        {"no splitter", "<layout><root/></layout>"},
        {"no root", "<splitter><node/></splitter>"},
        {"nested 100000 deep", Splitter(deep + tail)},
        {"more nodes than the cap", BalancedTree(2 * LAYOUT_MAX_NODES + 1)},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(Splitter(kSideBySide), "good.xml"));
        // An empty text stands for a path at which no file was written.
        const std::string path = c.text.empty() ? m_dir.File("absent.xml") : m_dir.Write("bad.xml", c.text);
        EXPECT_FALSE(m_layout.LoadLayout(path));
        std::vector<layoutnode_t*> nodes;
        m_layout.GetNodeList(nodes);
        ASSERT_EQ(nodes.size(), 3u);
        EXPECT_EQ(nodes[2]->data, 2);
    }
}

// Odd numbers in a file must not spread: whatever the shares, no resize may leave an infinite or
// not-a-number edge.
TEST_F(LayoutTree, HostileValuesGiveFiniteRectangles)
{
    // Zero and negative shares, values that are not numbers or overflow, a lone leftNode.
    const std::string xml = "<root left=\"nan\" top=\"inf\" right=\"1e400\" bottom=\"-1e999\" position=\"99999999999\" "
                            "index=\"-99999999999\" data=\"12abc\">"
                            "<leftNode left=\"5\" top=\"5\" right=\"5\" bottom=\"5\" position=\"0\">"
                            "<leftNode left=\"9\" top=\"9\" right=\"1\" bottom=\"1\"/><rightNode left=\"9\" top=\"9\" right=\"1\" bottom=\"1\"/>"
                            "</leftNode>"
                            "<rightNode left=\"1e308\" top=\"-1e308\" right=\"-1e308\" bottom=\"1e308\" position=\"1\">"
                            "<leftNode left=\"0\" right=\"1e308\"/><rightNode left=\"-1e308\" right=\"1e308\"/></rightNode>"
                            "<leftNode/></root>";
    ASSERT_TRUE(Load(Splitter(xml)));
    std::vector<layoutnode_t*> nodes;
    m_layout.GetNodeList(nodes);
    // The root, its two children and two more under each make 7. The second leftNode at the end of
    // the root is not counted.
    ASSERT_EQ(nodes.size(), 7u);
    // Whole numbers too large for an int stop at its limits, and "12abc" is read as far as its
    // digits go.
    EXPECT_EQ(nodes[0]->position, INT_MAX);
    EXPECT_EQ(nodes[0]->index, INT_MIN);
    EXPECT_EQ(nodes[0]->data, 12);
    EXPECT_EQ(nodes[0]->left, 0); // not-a-number leaves the default
    // Makes the root a side-by-side split, so that the resizes below also work out its children's
    // edges.
    nodes[0]->position = 1;
    // A root of no size, an ordinary one, and one that lies inside out.
    for (const rect_t root : {rect_t{0, 0, 0, 0}, rect_t{0, 0, 1000, 700}, rect_t{-5, -5, -50, -50}}) {
        m_layout.SetRootRect({root.l, root.t}, {root.r, root.b});
        for (const rect_t& r : Rects(m_layout)) {
            EXPECT_TRUE(std::isfinite(r.l) && std::isfinite(r.t) && std::isfinite(r.r) && std::isfinite(r.b));
        }
        layoutnode_t* pNode = nullptr;
        m_layout.HitTestEdge({1e300, -1e300}, &pNode);
        // The answers of the hit test and the drag are not checked. What counts is that they
        // return, and that the next round's rectangles are finite even after a release at 1e300.
        m_layout.EndDrag({1e300, 1e300}, {500, 350});
    }
    // Converting a double outside int's range is undefined in C++, so LayoutTrunc stops at the
    // limits and turns not-a-number into 0. Other values are cut towards zero: -7.9 gives -7.
    EXPECT_EQ(LayoutTrunc(1e300), INT_MAX);
    EXPECT_EQ(LayoutTrunc(-1e300), INT_MIN);
    EXPECT_EQ(LayoutTrunc(std::nan("")), 0);
    EXPECT_EQ(LayoutTrunc(-7.9), -7);
}

// CreateRoot takes the top-left and bottom-right corners and needs no file. The five nodes loaded
// first must give way to a single one with index 1, position -1 and data 0.
TEST_F(LayoutTree, CreateRootReplacesTheTreeWithOneNode)
{
    ASSERT_TRUE(Load(Splitter(kNested)));
    m_layout.CreateRoot({10, 10}, {90, 50});
    std::vector<layoutnode_t*> nodes;
    ASSERT_TRUE(m_layout.GetNodeList(nodes));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->index, 1);
    EXPECT_EQ(nodes[0]->position, -1);
    EXPECT_EQ(nodes[0]->data, 0);
    EXPECT_DOUBLE_EQ(nodes[0]->right, 90);
    QN::CUIContain empty{std::make_unique<QN::CUITree>()};
    // On a tree that never had a root the list is emptied as well as refused: it still held the
    // node of the other layout.
    EXPECT_FALSE(empty.GetNodeList(nodes));
    EXPECT_TRUE(nodes.empty());
    EXPECT_EQ(empty.FindViewById(0), nullptr);
    // With no node to hit, a null result pointer is accepted.
    EXPECT_EQ(empty.HitTestEdge({0, 0}, nullptr), LAYOUT_EDGE_NONE);
}

} // namespace
