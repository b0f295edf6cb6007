// Asking an exception for an interface by its identifier: found through any
// base class, whatever the exception's own class, and never counted.
#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/errors/Exceptions.h"
#include "runtime/errors/Supports.h"
#include "runtime/win32/WinApi.h"

namespace {

// {5A1E0C3B-2D4F-4E61-9B7A-0C8D1E2F3A4B}
constexpr IID kIID_IGreeting = {0x5A1E0C3B, 0x2D4F, 0x4E61, {0x9B, 0x7A, 0x0C, 0x8D, 0x1E, 0x2F, 0x3A, 0x4B}};
constexpr IID kIID_IOther = {0x01234567, 0x89AB, 0xCDEF, {0, 1, 2, 3, 4, 5, 6, 7}};

struct IGreeting : public IUnknown {
  virtual const wchar_t* Greeting() = 0;
};

// Counts what the caller would have to undo if Supports counted references.
class EGreeting : public Rtl::Exception, public IGreeting {
 public:
  using Rtl::Exception::Exception;
  // A successful answer leaves References alone, so a count other than 1 afterwards comes from the
  // caller.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** intf) override {
    *intf = iid == kIID_IGreeting ? static_cast<IGreeting*>(this) : nullptr;
    return *intf ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++References; }
  // Reaching zero deletes nothing, which lets the tests keep the object on the stack.
  ULONG STDMETHODCALLTYPE Release() override { return --References; }
  const wchar_t* Greeting() override { return L"hello"; }
  ULONG References = 1;
};

// Says it succeeded but gives nothing.
class EEmptyAnswer : public std::runtime_error, public IUnknown {
 public:
  EEmptyAnswer() : std::runtime_error("empty") {}
  // Success with a null pointer: the result code alone must not convince Supports.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** intf) override {
    *intf = nullptr;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

TEST(Supports, FindsTheInterfaceThroughTheStandardBaseWithoutCountingIt) {
  EGreeting raised(L"m");
  // std::exception has no tie to IUnknown, so the interface can only be found through the object's
  // dynamic type.
  const std::exception& asBase = raised;
  void* intf = nullptr;
  ASSERT_TRUE(Rtl::Supports(asBase, kIID_IGreeting, &intf));
  // The cast yields the address of the IGreeting part, which may differ from that of the whole
  // object.
  EXPECT_EQ(intf, static_cast<IGreeting*>(&raised));
  EXPECT_STREQ(static_cast<IGreeting*>(intf)->Greeting(), L"hello");
  EXPECT_EQ(raised.References, 1u);
}

TEST(Supports, AnswersFalseAndNullWhereThereIsNoSuchInterface) {
  struct Case {
    const char* name;
    // The cases hold references, so the objects are declared before the loop and outlive it.
    const std::exception& object;
    const IID& iid;
  };
  const EGreeting greeting(L"m");
  const std::runtime_error plain("plain");
  const EEmptyAnswer empty;
  for (const Case& c :
       {Case{"OtherIdentifier", greeting, kIID_IOther}, Case{"NoInterfacesAtAll", plain, kIID_IGreeting},
        Case{"SuccessWithoutAnInterface", empty, kIID_IGreeting}}) {
    // Starts out non-null, so a null afterwards shows that the call cleared it. The plain
    // runtime_error has no QueryInterface that could have done so, which leaves that to Supports
    // itself.
    void* intf = reinterpret_cast<void*>(1);
    EXPECT_FALSE(Rtl::Supports(c.object, c.iid, &intf)) << c.name;
    EXPECT_EQ(intf, nullptr) << c.name;
  }
}

}  // namespace
