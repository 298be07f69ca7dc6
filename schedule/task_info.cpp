// The task record's defaults, display texts and request.
#include "schedule/task_info.h"

#include <cwchar>

#include "common/date_time_text.h"

// Reads the clock once at construction, so every default date and time comes from the same moment.
TaskInfo::TaskInfo() : TaskInfo(time(nullptr)) {}

TaskInfo::TaskInfo(time_t now) {
    // Start defaults to 300 seconds after now and stop to 900: at 10:00:00 the start is 10:05:00
    // and the stop 10:15:00. Each date is taken from the shifted time, so a start at 23:58 carries
    // the next day's date.
    const std::tm start = LocalTimeOf(now + 300);
    const std::tm stop = LocalTimeOf(now + 900);
    StartDate = DateTextOf(start);
    StartTime = TimeTextOf(start);
    StopDate = DateTextOf(stop);
    StopTime = TimeTextOf(stop);
}

TaskInfo TaskInfo::Key(const std::wstring& name) {
    // Built from time 0 so no clock is read; only Name is set beyond those defaults.
    TaskInfo key(0);
    key.Name = name;
    return key;
}

std::wstring TaskInfo::DurationText() const {
    // Duration is in seconds and hours do not wrap at 24: 3725 gives 1, 2 and 5, and 90000 gives
    // 25, 0 and 0.
    return FormatTimeText(static_cast<int32_t>(Duration / 3600), static_cast<int32_t>(Duration % 3600 / 60),
                          static_cast<int32_t>(Duration % 60));
}

std::wstring TaskInfo::StatusText() const { return Status ? L"启用" : L"停止"; }

// "1,3,5" gives {"1","3","5"}, an empty text gives no items, "1,,3" gives an empty middle item,
// and a trailing comma adds nothing because the loop stops once from reaches the end.
std::vector<std::wstring> SplitRepeat(const std::wstring& repeat) {
    std::vector<std::wstring> items;
    size_t from = 0;
    while (from < repeat.size()) {
        const size_t comma = repeat.find(L',', from);
        if (comma == std::wstring::npos) {
            items.push_back(repeat.substr(from));
            break;
        }
        items.push_back(repeat.substr(from, comma - from));
        from = comma + 1;
    }
    return items;
}

std::wstring WeekdayText(const std::wstring& item) {
    static const wchar_t* const kDays[] = {L"每周日",  L"每周一 ", L"每周二 ", L"每周三 ",
                                           L"每周四 ", L"每周五 ", L"每周六 "};
    // Only items that begin with a digit are read; wcstol then takes every leading digit, so "12"
    // gives 12 and no label, while "0" is Sunday.
    if (item.empty() || item[0] < L'0' || item[0] > L'9') return {};
    const long day = wcstol(item.c_str(), nullptr, 10);
    return day >= 0 && day <= 6 ? kDays[day] : L"";
}

std::wstring TaskInfo::RepeatText() const {
    const std::vector<std::wstring> items = SplitRepeat(Repeat);
    // Any seven items count as every day, whatever values they hold.
    if (items.size() == 7) return L"每天";
    std::wstring text = L" ";
    for (const std::wstring& item : items) text += WeekdayText(item);
    return text;
}

// When Repeats() holds, only the start time is shown; otherwise the start date and time are joined
// by a space.
std::wstring TaskInfo::StartText() const { return Repeats() ? StartTime : StartDate + L" " + StartTime; }

RecordRequest TaskInfo::ToRequest() const {
    RecordRequest request;
    request.record_area = RegionMode;
    request.left = RegionLeft;
    request.top = RegionTop;
    request.right = RegionRight;
    request.bottom = RegionBottom;
    request.audio_input = AudioInput;
    request.camera_input = Webcam;
    request.complete_option = CompletedAction;
    // Duration is narrowed to int32_t here, and task_begin is set on every request built by this
    // method.
    request.duration = static_cast<int32_t>(Duration);
    request.task_begin = true;
    return request;
}
