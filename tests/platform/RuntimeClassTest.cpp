// Run-time classes: kind tests along the base chain, creation by class, and lookup by name of
// classes that are linked in, loaded later, or absent.
#include "WndTestSupport.h"

#include <dlfcn.h>

namespace {

// Checks run-time class information on a chain of two test classes under CWnd. The base is
// declared dynamic, so it can be identified but not created by class, while the derived one can be
// both. The tests walk the chain with IsKindOf, create objects from a class record, and look
// classes up by name, including one that comes and goes with a shared library.
class CTestPanelBase : public CWnd {
    DECLARE_DYNAMIC(CTestPanelBase)
};
IMPLEMENT_DYNAMIC(CTestPanelBase, CWnd)

class CTestPanel : public CTestPanelBase {
    // Creation by class needs a default constructor, which this class gets implicitly.
    DECLARE_DYNCREATE(CTestPanel)
};
IMPLEMENT_DYNCREATE(CTestPanel, CTestPanelBase)

TEST(RuntimeClass, IsKindOfWalksTheBaseChain)
{
    CTestPanel panel;
    EXPECT_TRUE(panel.IsKindOf(RUNTIME_CLASS(CTestPanel)));
    EXPECT_TRUE(panel.IsKindOf(RUNTIME_CLASS(CTestPanelBase)));
    EXPECT_TRUE(panel.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(panel.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_TRUE(panel.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(panel.IsKindOf(RUNTIME_CLASS(CView)));
    EXPECT_FALSE(panel.IsKindOf(RUNTIME_CLASS(CDialog)));
    CTestPanelBase base;
    EXPECT_FALSE(base.IsKindOf(RUNTIME_CLASS(CTestPanel)));
    // A null class matches nothing, instead of being taken for the end of the base chain.
    EXPECT_FALSE(panel.IsKindOf(nullptr));
}

TEST(RuntimeClass, CreateObjectMakesTheClassOnlyWhenItIsDynCreate)
{
    std::unique_ptr<CObject> obj(RUNTIME_CLASS(CTestPanel)->CreateObject());
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GetRuntimeClass(), RUNTIME_CLASS(CTestPanel));
    EXPECT_EQ(RUNTIME_CLASS(CTestPanelBase)->CreateObject(), nullptr);
    EXPECT_STREQ(RUNTIME_CLASS(CTestPanel)->m_lpszClassName, "CTestPanel");
    EXPECT_EQ(RUNTIME_CLASS(CTestPanel)->m_pBaseClass, RUNTIME_CLASS(CTestPanelBase));
}

TEST(RuntimeClass, FindsLinkedClassesByName)
{
    EXPECT_EQ(plat::FindRuntimeClass("CTestPanel"), RUNTIME_CLASS(CTestPanel));
    EXPECT_EQ(plat::FindRuntimeClass("CWnd"), RUNTIME_CLASS(CWnd));
    EXPECT_EQ(CRuntimeClass::FromName("CDialog"), RUNTIME_CLASS(CDialog));
    // Names are matched with case, unlike the registry's value names.
    EXPECT_EQ(plat::FindRuntimeClass("ctestpanel"), nullptr);
    EXPECT_EQ(plat::FindRuntimeClass("CNoSuchPanel"), nullptr);
    EXPECT_EQ(plat::FindRuntimeClass(nullptr), nullptr);
}

TEST(RuntimeClass, AClassLoadedLaterIsFoundByNameAndGoneAfterUnloading)
{
    EXPECT_EQ(plat::FindRuntimeClass("CLateLoadedPanel"), nullptr);
    // RTLD_LOCAL keeps the library's symbols out of the global scope, so the lookup cannot lean on
    // them.
    void* lib = dlopen(TRELLIS_LATE_CLASS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    CRuntimeClass* pClass = plat::FindRuntimeClass("CLateLoadedPanel");
    ASSERT_NE(pClass, nullptr);
    EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CWnd)));
    {
        // The inner scope destroys the object before dlclose, because its destructor and virtual
        // table live in the library.
        std::unique_ptr<CObject> obj(pClass->CreateObject());
        ASSERT_NE(obj, nullptr);
        EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CWnd)));
    }
    dlclose(lib);
    // pClass points into the unloaded library by now, so the lookup must have dropped its entry.
    EXPECT_EQ(plat::FindRuntimeClass("CLateLoadedPanel"), nullptr);
}

} // namespace
