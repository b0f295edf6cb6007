// The indicator's picture: what each change leaves in it, and that each one
// tells the owner once, after the change.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "OrnLX/OrnLXClasses/Picture.h"
#include "runtime/Types.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture whose changes are written down as "format:size" when they are told.
class Picture : public ::testing::Test {
 protected:
  void SetUp() override {
    FPicture.OnChange = [this](Orn::TPicture& sender) {
      EXPECT_EQ(&sender, &FPicture);
      FSeen.push_back(sender.Format() + L":" + std::to_wstring(sender.Data().size()));
    };
  }

  Orn::TPicture FPicture;
  std::vector<Rtl::String> FSeen;
};

TEST_F(Picture, StartsEmpty) {
  const Orn::TPicture fresh;
  EXPECT_TRUE(fresh.Empty());
  EXPECT_EQ(fresh.Format(), L"");
}

TEST_F(Picture, SetImageKeepsTheBytesAndFormatAndTellsTheOwnerAfterwards) {
  FPicture.SetImage(L"png", Bytes{1, 2, 3});
  EXPECT_EQ(FPicture.Format(), L"png");
  EXPECT_EQ(FPicture.Data(), (Bytes{1, 2, 3}));
  EXPECT_FALSE(FPicture.Empty());
  FPicture.Clear();
  EXPECT_TRUE(FPicture.Empty());
  EXPECT_EQ(FPicture.Format(), L"");
  EXPECT_EQ(FSeen, (std::vector<Rtl::String>{L"png:3", L":0"}));
}

TEST_F(Picture, AssignCopiesTheImageAndLeavesTheSourceAlone) {
  Orn::TPicture source;
  source.SetImage(L"bmp", Bytes{7, 8});
  FPicture.Assign(&source);
  source.SetImage(L"gif", Bytes{9});
  EXPECT_EQ(FPicture.Format(), L"bmp");
  EXPECT_EQ(FPicture.Data(), (Bytes{7, 8}));
  EXPECT_EQ(FSeen, (std::vector<Rtl::String>{L"bmp:2"}));
}

// Null empties the picture; the picture itself keeps its image. Both count
// as a change.
TEST_F(Picture, AssignFromNullEmptiesAndFromItselfKeepsTheImage) {
  FPicture.SetImage(L"png", Bytes{1});
  FPicture.Assign(&FPicture);
  EXPECT_EQ(FPicture.Data(), (Bytes{1}));
  FPicture.Assign(nullptr);
  EXPECT_TRUE(FPicture.Empty());
  EXPECT_EQ(FSeen, (std::vector<Rtl::String>{L"png:1", L"png:1", L":0"}));
}

}  // namespace
