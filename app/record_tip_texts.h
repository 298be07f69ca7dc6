// What the main window tells the user when a recording cannot start, ends by
// itself because its file takes no more, loses its picture, or cannot be listed.
#pragma once

#include <string>

#include "engine/writer_failure.h"

namespace record_tips {

constexpr wchar_t kNoScreenDevice[] = L"未找到录屏设备，请按说明文件注册录屏组件";
constexpr wchar_t kNoSoundDevice[] = L"未找到声音设备，无法录制声音";
constexpr wchar_t kDeviceOpenFailed[] = L"录制设备打开失败，无法开始录制";
constexpr wchar_t kListNotWritable[] = L"录制列表无法保存，录制文件仍在输出文件夹中";
// The program's folder cannot be written: where the files are kept instead.
inline std::wstring FilesKeptPerUserTip(const std::wstring& files, const std::wstring& logs) {
    return L"程序的文件夹无法写入，设置、列表和任务保存在：\n" + files + L"\n日志保存在：" + logs;
}
constexpr wchar_t kScreenChangedWhileRecording[] = L"屏幕已改变：这段录制保持原来的画面大小，\n下一次录制使用新的屏幕";
constexpr wchar_t kAreaKeptWhileRecording[] = L"录制过程中不能更改录制区域，所选区域未被使用";
constexpr wchar_t kStoppedRecordingClosing[] = L"上一次录制的设备仍在关闭，请稍后再开始录制";
constexpr wchar_t kPictureSizeChanged[] = L"录屏画面的大小已改变，此后的画面无法录制，请停止后重新开始录制";

// The output file could not be made.
inline const wchar_t* StartFileTip(WriteFailure failure) {
    switch (failure) {
        case WriteFailure::kDiskFull: return L"磁盘已满，无法创建录制文件";
        case WriteFailure::kNotWritable: return L"输出文件夹无法写入，无法创建录制文件";
        case WriteFailure::kSoundFormat: return L"声音设备的格式无法转换，无法开始录制";
        default: return L"无法创建录制文件，请检查输出文件夹";
    }
}

// The file being written took no more: the recording has stopped.
inline const wchar_t* StoppedTip(WriteFailure failure) {
    switch (failure) {
        case WriteFailure::kDiskFull: return L"磁盘已满，录制已停止，已录制的部分已保存";
        case WriteFailure::kNotWritable: return L"录制文件无法写入，录制已停止，已录制的部分已保存";
        default: return L"录制文件写入失败，录制已停止，已录制的部分已保存";
    }
}

}  // namespace record_tips
