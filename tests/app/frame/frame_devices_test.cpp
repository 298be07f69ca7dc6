// The main window's device lists and sound controls: from devices a test offers
// (names the lists never show, none at all) and from what Wine lists in the test
// prefix; the sliders choose the sound sources and set the devices' volume
// through a setter that records instead of reaching the endpoints.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/capture_devices.h"
#include "common/audio_endpoints.h"
#include "common/record_globals.h"
#include "common/text_convert.h"
#include "tests/app/frame/main_window_fixture.h"
#include "tests/ui/ui_test_support.h"

using namespace DuiLib;

namespace {

// Feeds InitDevices fixed lists instead of the system's: capture filter names per kind, endpoints,
// and a default capture endpoint name. A test fills the public fields before calling InitDevices.
class FakeDevices : public CaptureDeviceSource {
public:
    std::vector<std::wstring> video, audio;
    std::vector<EndpointName> endpoints;  // capture and render together
    // Returned as is by DefaultCaptureEndpoint; it stays empty unless a test sets it.
    std::wstring defaultCapture;

    // wantAudio picks the audio list, otherwise the video list; each call returns a copy of the
    // field as it is then.
    std::vector<std::wstring> CaptureFilters(bool wantAudio) override { return wantAudio ? audio : video; }
    // The second argument is ignored. kBoth returns every endpoint. Otherwise an endpoint passes
    // when its render flag equals whether kRender was asked, so kRender yields the render=true
    // entries and any other direction the render=false ones, in stored order.
    std::vector<EndpointName> Endpoints(EndpointDirection direction, bool) override {
        std::vector<EndpointName> out;
        for (const EndpointName& e : endpoints)
            if (direction == EndpointDirection::kBoth || e.render == (direction == EndpointDirection::kRender))
                out.push_back(e);
        return out;
    }
    std::wstring DefaultCaptureEndpoint() override { return defaultCapture; }
};

// Takes the place of the setter that changes endpoint volume: each call only records the endpoint
// name and level, in call order, and reports success, so a test can compare the calls with the
// slider's value.
class RecordingVolume : public EndpointVolumeSetter {
public:
    std::vector<std::pair<std::wstring, float>> calls;
    bool SetMasterLevel(const AudioEndpoint& endpoint, float level) override {
        calls.emplace_back(endpoint.name, level);
        return true;
    }
};

// Linear search with operator==; true when item occurs at least once.
template <class T>
bool Contains(const std::vector<T>& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Asks the real CoreAudioEndpoints for the active playback endpoints and keeps their names in the
// order ListActive gives them, so tests can compare the window's list and the volume calls against
// the system.
std::vector<std::wstring> PlaybackEndpointNames() {
    CoreAudioEndpoints endpoints;
    std::vector<AudioEndpoint> list;
    endpoints.ListActive(EndpointFlow::kPlayback, list);
    std::vector<std::wstring> names;
    for (const AudioEndpoint& e : list) names.push_back(e.name);
    return names;
}

}  // namespace

namespace {

bool Enabled(CVistrelFrame* frame, LPCTSTR name) { return frame->FindControl(name)->IsEnabled(); }
bool Visible(CVistrelFrame* frame, LPCTSTR name) { return frame->FindControl(name)->IsVisible(); }
// GetInterface(L"Option") is cast to COptionUI, so name must belong to an option control.
bool Selected(CVistrelFrame* frame, LPCTSTR name) {
    return static_cast<COptionUI*>(frame->FindControl(name)->GetInterface(L"Option"))->IsSelected();
}
CSliderUI* Slider(CVistrelFrame* frame, LPCTSTR name) {
    return static_cast<CSliderUI*>(frame->FindControl(name)->GetInterface(L"Slider"));
}
// A real click on the slider's track at that share of its width; the new value.
int ClickSlider(CVistrelFrame* frame, LPCTSTR name, double share) {
    // Layout first so GetPos holds the slider's current rectangle.
    frame->GetPaintManager()->UpdateLayout();
    RECT rc = Slider(frame, name)->GetPos();
    // Width less one keeps share 1.0 on the track's last pixel: a track from 100 to 300 with share
    // 0.3 gives x = 100 + int(199 * 0.3) = 159, and share 0.0 gives the left edge.
    const int x = rc.left + static_cast<int>((rc.right - rc.left - 1) * share);
    ui_test::ClickAt(frame->GetHWND(), {x, (rc.top + rc.bottom) / 2});
    // Read back after the click, so the result is the value the slider actually took, not one
    // computed from share.
    return Slider(frame, name)->GetValue();
}
// Rebuilds the device lists from the system, so a test that fed fakes leaves the fixture's window
// as the following tests expect; the Wine tests call it first for the same reason.
void RestoreRealDevices(CVistrelFrame* frame) {
    SystemCaptureDevices system;
    frame->InitDevices(system);
}

}  // namespace

// Mixes and line inputs, in Chinese and English names, are dropped from capture filters and
// capture endpoints; headphones are dropped only from playback endpoints; the screen-capture
// filter never counts as a camera.
TEST_F(MainWindowTest, ListsLeaveOutMixesLineInputsAndPlaybackHeadphones) {
    FakeDevices devices;
    // Chinese and English Windows name the mixes, line inputs and headphones.
    devices.video = {L"screen-capture-recorder", L"USB 摄像头", L"立体声混音 (Realtek)", L"Stereo Mix (Realtek)",
                     L"Virtual Cam"};
    devices.audio = {L"virtual-audio-capturer", L"线路输入 (USB)", L"Line In (USB)", L"麦克风 (USB)"};
    devices.endpoints = {
        {L"扬声器 (Realtek)", true},      {L"耳机 (Bluetooth)", true},      {L"Headphones (USB)", true},
        {L"立体声混音 (Realtek)", false}, {L"Stereo Mix (Realtek)", false}, {L"耳机麦克风 (USB)", false},
        {L"线路输入 (Realtek)", false},   {L"Line In (Realtek)", false},    {L"麦克风 (Realtek)", false}};
    devices.defaultCapture = L"麦克风 (Realtek)";
    frame->InitDevices(devices);

    // Names from capture filters come back as UTF-8 strings, the endpoint lists as wide strings.
    const std::vector<std::string> video = {"screen-capture-recorder", WideToUtf8(L"USB 摄像头"), "Virtual Cam"};
    EXPECT_EQ(frame->VideoDevices(), video);
    const std::vector<std::string> cameras = {WideToUtf8(L"USB 摄像头"), "Virtual Cam"};
    EXPECT_EQ(frame->Cameras(), cameras);
    EXPECT_EQ(frame->CameraName(), L"USB 摄像头") << "the first camera";
    const std::vector<std::string> audio = {"virtual-audio-capturer", WideToUtf8(L"麦克风 (USB)")};
    EXPECT_EQ(frame->AudioDevices(), audio);
    // Both sound lists start with "默认" ahead of the endpoints kept.
    const std::vector<std::wstring> sys = {L"默认", L"扬声器 (Realtek)"};
    EXPECT_EQ(frame->SysDevices(), sys) << "headphones are left out among playback endpoints only";
    // The headset microphone stays, because the headphone rule does not reach capture endpoints.
    const std::vector<std::wstring> mic = {L"默认", L"耳机麦克风 (USB)", L"麦克风 (Realtek)"};
    EXPECT_EQ(frame->MicDevices(), mic);
    EXPECT_EQ(frame->DefaultMicName(), L"麦克风 (Realtek)");
    // With a camera found, the camera option is enabled but starts unselected.
    EXPECT_TRUE(Enabled(frame, L"camera"));
    EXPECT_FALSE(Selected(frame, L"camera"));
    EXPECT_TRUE(Enabled(frame, L"sel_camera"));
    EXPECT_TRUE(Visible(frame, L"camera_set"));
    EXPECT_TRUE(Enabled(frame, L"slider_volume"));
    EXPECT_TRUE(Enabled(frame, L"slider_mic"));
    RestoreRealDevices(frame);
}

// Only the screen-capture filter and no endpoints: no camera, no sound device, and every camera
// and sound control off.
TEST_F(MainWindowTest, WithoutDevicesTheirControlsAreOff) {
    FakeDevices none;
    none.video = {L"screen-capture-recorder"};
    frame->InitDevices(none);
    EXPECT_TRUE(frame->Cameras().empty());
    EXPECT_TRUE(frame->CameraName().empty());
    // No "默认" without a device behind it: the sound-only checks see no device.
    EXPECT_TRUE(frame->SysDevices().empty());
    EXPECT_TRUE(frame->MicDevices().empty());
    EXPECT_FALSE(Enabled(frame, L"camera"));
    EXPECT_FALSE(Enabled(frame, L"sel_camera"));
    EXPECT_FALSE(Visible(frame, L"camera_set"));
    for (LPCTSTR name : {L"volume", L"slider_volume", L"volume_xia", L"mic", L"slider_mic", L"mic_xia"})
        EXPECT_FALSE(Enabled(frame, name)) << ui_test::Narrow(name);
    // The disabled sound sliders read 0.
    EXPECT_EQ(Slider(frame, L"slider_volume")->GetValue(), 0);
    EXPECT_EQ(Slider(frame, L"slider_mic")->GetValue(), 0);
    RestoreRealDevices(frame);
}

// Reads the test prefix's real devices, so the expected names are those of its own camera, tone
// and stamped screen.
TEST_F(MainWindowTest, WhatWineListsInTheTestPrefix) {
    RestoreRealDevices(frame);
    EXPECT_TRUE(Contains(frame->VideoDevices(), std::string("screen-capture-recorder")));
    EXPECT_TRUE(Contains(frame->VideoDevices(), std::string("vistrel-test-camera")));
    // The stamped test screen is a video device too: to the window, a camera.
    EXPECT_EQ(frame->Cameras(), (std::vector<std::string>{"vistrel-test-camera", "vistrel-test-stamped-screen"}));
    EXPECT_EQ(frame->CameraName(), L"vistrel-test-camera");
    EXPECT_TRUE(Contains(frame->AudioDevices(), std::string("virtual-audio-capturer")));
    EXPECT_TRUE(Contains(frame->AudioDevices(), std::string("vistrel-test-tone")));
    // The test PulseAudio: its sink plays, the sink's monitor captures.
    ASSERT_GT(frame->SysDevices().size(), 1u);
    EXPECT_EQ(frame->SysDevices().front(), L"默认");
    // Every active playback endpoint the system reports must appear in the list, whatever the
    // prefix holds.
    for (const std::wstring& name : PlaybackEndpointNames()) EXPECT_TRUE(Contains(frame->SysDevices(), name));
    EXPECT_TRUE(Contains(frame->MicDevices(), std::wstring(L"Monitor of NullOut")));
    EXPECT_FALSE(frame->DefaultMicName().empty());
    EXPECT_TRUE(Contains(frame->MicDevices(), frame->DefaultMicName())) << "Wine's default capture endpoint";
    EXPECT_TRUE(Enabled(frame, L"camera"));
    EXPECT_TRUE(Enabled(frame, L"slider_volume"));
    EXPECT_TRUE(Enabled(frame, L"slider_mic"));
}

// Driven by real clicks on the shown window; the recording setter receives the levels, so no
// endpoint volume changes.
TEST_F(MainWindowTest, SystemSoundSliderChoosesTheSourceAndSetsEveryPlaybackDevice) {
    RestoreRealDevices(frame);
    RecordingVolume volume;
    frame->SetVolumeSetter(&volume);
    // Shown so the mouse messages reach the slider.
    ShowWindow(Hwnd(), SW_SHOWNORMAL);
    const std::vector<std::wstring> playback = PlaybackEndpointNames();
    ASSERT_FALSE(playback.empty());

    const int value = ClickSlider(frame, L"slider_volume", 0.3);
    ASSERT_GT(value, 0);
    // EXPECT_EQ, not a bit test: the system-sound bit must be the only source set.
    EXPECT_EQ(g_recordSources, kSourceSystemSound);
    EXPECT_FALSE(Selected(frame, L"volume"));
    EXPECT_TRUE(Enabled(frame, L"volume_xia"));
    // One call per active playback endpoint, in PlaybackEndpointNames order, each at value / 100:
    // a slider value of 30 is sent as 0.3.
    ASSERT_EQ(volume.calls.size(), playback.size()) << "every active playback endpoint";
    for (size_t i = 0; i < playback.size(); ++i) {
        EXPECT_EQ(volume.calls[i].first, playback[i]);
        EXPECT_FLOAT_EQ(volume.calls[i].second, value / 100.0f);
    }
    // A second move above 0 must not add the bit again.
    ClickSlider(frame, L"slider_volume", 0.6);
    EXPECT_EQ(g_recordSources, kSourceSystemSound) << "the bit is added once";

    // Cleared so the checks below see only the calls made by the move to 0.
    volume.calls.clear();
    EXPECT_EQ(ClickSlider(frame, L"slider_volume", 0.0), 0);
    // At 0 the source is dropped, the "volume" option turns selected and "volume_xia" disabled.
    EXPECT_EQ(g_recordSources, 0) << "at 0 the system sound is not recorded";
    EXPECT_TRUE(Selected(frame, L"volume"));
    EXPECT_FALSE(Enabled(frame, L"volume_xia"));
    ASSERT_FALSE(volume.calls.empty());
    // Only the first call's level is checked, and it must be 0.0.
    EXPECT_FLOAT_EQ(volume.calls[0].second, 0.0f);

    ClickSlider(frame, L"slider_volume", 0.5);
    EXPECT_FALSE(Selected(frame, L"volume")) << "moved up again: recorded again";
    EXPECT_TRUE(Enabled(frame, L"volume_xia"));
    // Detached before volume goes out of scope at the end of the test, so the window keeps no
    // pointer to it.
    frame->SetVolumeSetter(nullptr);
}

// Unlike system sound, exactly one endpoint is set: the chosen microphone, else the default one.
TEST_F(MainWindowTest, MicrophoneSliderSetsTheChosenMicrophoneOrTheDefaultOne) {
    RestoreRealDevices(frame);
    RecordingVolume volume;
    frame->SetVolumeSetter(&volume);
    ShowWindow(Hwnd(), SW_SHOWNORMAL);

    const int value = ClickSlider(frame, L"slider_mic", 0.4);
    EXPECT_EQ(g_recordSources, kSourceMicrophone);
    ASSERT_EQ(volume.calls.size(), 1u);
    EXPECT_EQ(volume.calls[0].first, frame->DefaultMicName()) << "no choice made: the default microphone";
    EXPECT_FLOAT_EQ(volume.calls[0].second, value / 100.0f);

    // A choice in the microphone menu: its item's text.
    const std::wstring chosen = L"Monitor of NullOut";
    ASSERT_NE(chosen, frame->DefaultMicName());
    // A bare option item carries the device name as its text; the handler gets it through a
    // hand-built notification rather than from an opened menu.
    COptionUI item;
    item.SetText(chosen.c_str());
    TNotifyUI click;
    click.sType = DUI_MSGTYPE_CLICK;
    click.pSender = &item;
    EXPECT_TRUE(frame->OnMicDeviceMenuClick(&click)) << "the notification goes on";
    EXPECT_EQ(frame->ChosenMic(), chosen);
    volume.calls.clear();
    ClickSlider(frame, L"slider_mic", 0.8);
    ASSERT_EQ(volume.calls.size(), 1u);
    EXPECT_EQ(volume.calls[0].first, chosen);

    // A selection change carrying "默认" must leave the choice alone; the click right after it then
    // chooses "默认".
    click.sType = DUI_MSGTYPE_SELECTCHANGED;
    item.SetText(L"默认");
    frame->OnMicDeviceMenuClick(&click);
    EXPECT_EQ(frame->ChosenMic(), chosen) << "only clicks choose";
    click.sType = DUI_MSGTYPE_CLICK;
    frame->OnMicDeviceMenuClick(&click);
    volume.calls.clear();
    // At 0 the microphone bit goes and "mic" shows selected; the single call names the default
    // microphone, because "默认" resolves to it.
    EXPECT_EQ(ClickSlider(frame, L"slider_mic", 0.0), 0);
    EXPECT_EQ(g_recordSources, 0);
    EXPECT_TRUE(Selected(frame, L"mic"));
    ASSERT_EQ(volume.calls.size(), 1u);
    EXPECT_EQ(volume.calls[0].first, frame->DefaultMicName()) << "\"默认\" is the default microphone";
    frame->SetVolumeSetter(nullptr);
}
