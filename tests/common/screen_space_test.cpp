// Physical pixels against the logical coordinates Windows gives a thread that is
// not per-monitor DPI aware, monitor by monitor, and the monitor list's reading
// of both. The displays are fed as Windows documents them: an unaware thread
// sees every monitor at 96 / its DPI, a system-aware one at system DPI / its DPI.
#include "common/screen_space.h"
#include "common/monitor_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// 1920 x 1080 at 150 % as an unaware thread sees it.
const ScreenSpace kUnaware150(std::vector<MonitorSpace>{{{0, 0, 1920, 1080}, {0, 0, 1280, 720}}});
// A system-aware thread at 144 DPI: the primary at 150 % as it is; a 1280 x 1024
// monitor at 100 % to its right scaled up by 144 / 96.
const ScreenSpace kSystemAwareMixed(std::vector<MonitorSpace>{{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
                                                              {{1920, 0, 3200, 1024}, {1920, 0, 3840, 1536}}});

TEST(ScreenSpace, RectanglesGoMonitorByMonitorEachAtItsScale) {
    struct Case {
        const char* what;
        const ScreenSpace* space;
        RECT logical, physical;
    };
    const ScreenSpace identity;
    const Case cases[] = {
        {"the whole screen", &kUnaware150, {0, 0, 1280, 720}, {0, 0, 1920, 1080}},
        {"a 1280 x 720 area in the middle", &kUnaware150, {213, 120, 1067, 600}, {320, 180, 1601, 900}},
        {"on the second monitor", &kSystemAwareMixed, {2400, 300, 3000, 900}, {2240, 200, 2640, 600}},
        {"across both: each edge by its own monitor",
         &kSystemAwareMixed,
         {1800, 100, 2100, 400},
         {1800, 100, 2040, 267}},
        {"nothing read: the identity", &identity, {-50, 10, 5000, 4000}, {-50, 10, 5000, 4000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RECT physical = c.space->ToPhysical(c.logical);
        EXPECT_TRUE(EqualRect(&physical, &c.physical)) << Text(physical);
    }
    const RECT area = {320, 180, 1600, 900};
    const RECT logical = kUnaware150.ToLogical(area);
    EXPECT_TRUE(EqualRect(&logical, &cases[1].logical)) << Text(logical);
}

TEST(ScreenSpace, PointsGoByTheMonitorTheyAreOnOrTheNearest) {
    struct Case {
        const ScreenSpace* space;
        POINT logical, physical;
    };
    const Case cases[] = {
        {&kUnaware150, {640, 360}, {960, 540}},         {&kUnaware150, {1279, 719}, {1919, 1079}},
        {&kSystemAwareMixed, {1919, 500}, {1919, 500}}, {&kSystemAwareMixed, {2880, 768}, {2560, 512}},
        {&kSystemAwareMixed, {4000, 100}, {3307, 67}},  // past the right edge: the nearest monitor's scale
    };
    for (const Case& c : cases) {
        const POINT physical = c.space->ToPhysical(c.logical);
        EXPECT_EQ(physical.x, c.physical.x) << c.logical.x << "," << c.logical.y;
        EXPECT_EQ(physical.y, c.physical.y) << c.logical.x << "," << c.logical.y;
    }
    // Every physical pixel goes to a logical one that comes back within the scale's rounding.
    for (int x = 0; x < 1920; x += 7) {
        const POINT back = kUnaware150.ToPhysical(kUnaware150.ToLogical(POINT{x, x / 2}));
        EXPECT_LE(std::abs(back.x - x), 1) << x;
        EXPECT_LE(std::abs(back.y - x / 2), 1) << x;
    }
    EXPECT_FALSE(kUnaware150.IsIdentity());
    EXPECT_TRUE(ScreenSpace(std::vector<MonitorSpace>{{{0, 0, 800, 600}, {0, 0, 800, 600}}}).IsIdentity());
}

// A display at 150 % as Windows answers an unaware thread.
bool UnawareAnswers(std::vector<MonitorAnswer>& answers) {
    MonitorAnswer primary;
    primary.monitor = reinterpret_cast<HMONITOR>(1);
    primary.device = L"\\\\.\\DISPLAY1";
    primary.primary = true;
    primary.logical = {0, 0, 1280, 720};
    primary.physical = {0, 0, 1920, 1080};
    MonitorAnswer left = primary;
    left.monitor = reinterpret_cast<HMONITOR>(2);
    left.device = L"\\\\.\\DISPLAY2";
    left.primary = false;
    left.logical = {-1280, 0, 0, 1024};
    left.physical = {-1280, 0, 0, 1024};
    answers.push_back(primary);
    answers.push_back(left);
    return true;
}

TEST(MonitorList, KeepsPhysicalRectanglesAndSetsTheSpaceOfWhatItRead) {
    const MonitorSource before = SetMonitorSource(UnawareAnswers);
    std::vector<MonitorInfo> list;
    RECT all = {};
    ASSERT_TRUE(EnumMonitorList(list, all));
    SetMonitorSource(before);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, L"显示器 1");
    EXPECT_EQ(list[0].width, 1920);
    EXPECT_EQ(list[0].height, 1080);
    const RECT logical = {0, 0, 1280, 720};
    EXPECT_TRUE(EqualRect(&list[0].logical, &logical));
    EXPECT_EQ(list[1].x, -1280);
    const RECT expected = {-1280, 0, 1920, 1080};
    EXPECT_TRUE(EqualRect(&all, &expected)) << Text(all);
    const POINT centre = ToPhysicalPoint({640, 360});
    EXPECT_EQ(centre.x, 960);
    EXPECT_EQ(centre.y, 540);
    const RECT desktop = LogicalDesktopRect();
    const RECT logicalDesktop = {-1280, 0, 1280, 1024};
    EXPECT_TRUE(EqualRect(&desktop, &logicalDesktop)) << Text(desktop);

    RECT again = {};
    list.clear();
    ASSERT_TRUE(EnumMonitorList(list, again));  // Windows' own answers again
    EXPECT_TRUE(CurrentScreenSpace().IsIdentity()) << "the test display is not scaled for this thread";
}

}  // namespace
