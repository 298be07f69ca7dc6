/*
 * Builds a DirectShow graph that connects one capture device straight to a CSampleSink. It
 * describes the connected media type as a one-stream AVFormatContext in FFmpeg's terms, and hands
 * out the sink's samples as packets. Open finds the device by friendly name, connects its capture
 * pin and describes the stream, and only then runs the graph. Read wraps each queued sample
 * without copying it. Close stops the graph and releases what Open made, including COM on the
 * opening thread.
 */
#include "engine/capture_input_graph.h"

#include <cwchar>

#include "common/logger.h"
#include "common/text_convert.h"
#include "devices/dshow/media_type.h"
#include "engine/capture_sample_sink.h"

namespace {

// Ticks per second in DirectShow's 100 ns units. The stream's time base is 1/kHundredNs, and a
// picture rate is kHundredNs over the picture's duration.
constexpr int64_t kHundredNs = 10000000;

// The device's output pin of the "capture" category, as FFmpeg's input picks it.
ComPtr<IPin> CapturePin(IBaseFilter* device) {
    ComPtr<IEnumPins> pins;
    if (FAILED(device->EnumPins(&pins))) return nullptr;
    ComPtr<IPin> pin;
    // Pins are tried in enumeration order. The first output pin whose category reads
    // PIN_CATEGORY_CAPTURE is taken; a pin without IKsPropertySet is skipped.
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION direction;
        ComPtr<IKsPropertySet> properties;
        GUID category{};
        DWORD size = 0;
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_OUTPUT &&
            SUCCEEDED(pin.As(&properties)) &&
            properties->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0, &category, sizeof category, &size) ==
                S_OK &&
            IsEqualGUID(category, PIN_CATEGORY_CAPTURE))
            return pin;
        // Drops the reference to a pin that did not qualify before the next one is fetched.
        pin.Reset();
    }
    return nullptr;
}

// The video or audio input device whose friendly name is `name`.
ComPtr<IBaseFilter> FindDevice(DeviceKind kind, const std::wstring& name) {
    const CLSID& category =
        kind == DeviceKind::kVideo ? CLSID_VideoInputDeviceCategory : CLSID_AudioInputDeviceCategory;
    ComPtr<ICreateDevEnum> devices;
    ComPtr<IEnumMoniker> monikers;
    // CreateClassEnumerator returns S_FALSE, with no enumerator, when the category is empty, so
    // only S_OK counts.
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&devices))) ||
        devices->CreateClassEnumerator(category, &monikers, 0) != S_OK)
        return nullptr;
    ComPtr<IMoniker> moniker;
    while (monikers->Next(1, &moniker, nullptr) == S_OK) {
        ComPtr<IPropertyBag> bag;
        VARIANT friendly;
        VariantInit(&friendly);
        // The friendly name must equal `name` exactly. The first device so named that also binds
        // is returned.
        const bool match = SUCCEEDED(moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag))) &&
                           SUCCEEDED(bag->Read(L"FriendlyName", &friendly, nullptr)) && friendly.vt == VT_BSTR &&
                           name == friendly.bstrVal;
        // Frees the BSTR read from the bag, whether or not it matched.
        VariantClear(&friendly);
        ComPtr<IBaseFilter> device;
        if (match && SUCCEEDED(moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&device)))) return device;
        moniker.Reset();
    }
    return nullptr;
}

// The free callback of a packet's buffer. It releases the media sample whose memory the packet
// borrowed once the buffer's last reference goes.
void ReleaseSample(void* sample, uint8_t*) { static_cast<IMediaSample*>(sample)->Release(); }

}  // namespace

// COM is released only if the destructor runs on the thread that opened the graph.
CGraphInput::~CGraphInput() { Close(); }

int CGraphInput::Open(DeviceKind kind, const std::string& utf8Name, int queued, AVFormatContext** ic,
                      const char* where) {
    Close();
    *ic = nullptr;
    // COM stays initialised on the opening thread for the graph's life, as FFmpeg's
    // input keeps it.
    comThread_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) ? GetCurrentThreadId() : 0;
    ComPtr<IBaseFilter> device = FindDevice(kind, Utf8ToWide(utf8Name));
    sink_.Attach(CSampleSink::Create(kind, queued));
    // Each step runs only if the one before succeeded. Whatever was made before a failure is
    // released by Close below.
    const bool built =
        device && sink_ &&
        SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph_))) &&
        SUCCEEDED(graph_->AddFilter(device.Get(), L"Capture device")) &&
        SUCCEEDED(graph_->AddFilter(sink_.Get(), L"Sample sink")) && Connect(device.Get()) &&
        SUCCEEDED(graph_.As(&control_));
    if (!built || !Describe(ic)) {
        LogBoth(where, "[device]%s no graph of its own: read through FFmpeg", utf8Name.c_str());
        Close();
        return AVERROR(EIO);
    }
    HRESULT hr = control_->Run();
    if (hr == S_FALSE) {  // still going to the running state
        OAFilterState state;
        // Waits without limit for the transition. Any result but S_OK, including an intermediate
        // state, fails the open.
        hr = control_->GetState(INFINITE, &state);
    }
    if (hr != S_OK) {
        LogBoth(where, "[device]%s [Run]0x%08lx error", utf8Name.c_str(), hr);
        // Describe had already set *ic, so it is freed here and left null.
        avformat_close_input(ic);
        Close();
        return AVERROR(EIO);
    }
    return 0;
}

bool CGraphInput::Connect(IBaseFilter* device) {
    ComPtr<IPin> output = CapturePin(device);
    // No media type is given, so the two pins agree on one between themselves and no converter is
    // inserted.
    return output && SUCCEEDED(graph_->ConnectDirect(output.Get(), sink_->InputPin(), nullptr));
}

// The stream as FFmpeg's dshow input describes it.
bool CGraphInput::Describe(AVFormatContext** ic) {
    AM_MEDIA_TYPE type{};
    // Copies out the agreed type, which ClearMediaType frees below.
    if (!sink_->ConnectionType(&type)) return false;
    AVFormatContext* context = avformat_alloc_context();
    AVStream* stream = context ? avformat_new_stream(context, nullptr) : nullptr;
    const bool described = stream && (IsEqualGUID(type.majortype, MEDIATYPE_Video) ? DescribePicture(type, stream)
                                                                                   : DescribeSound(type, stream));
    ClearMediaType(type);
    if (!described) {
        avformat_free_context(context);
        return false;
    }
    // Packets keep the graph clock's sample times unchanged, at one tick per 100 ns.
    stream->time_base = AVRational{1, int(kHundredNs)};
    *ic = context;
    return true;
}

bool CGraphInput::DescribePicture(const AM_MEDIA_TYPE& type, AVStream* stream) {
    const VIDEOINFOHEADER* info = VideoInfoOf(type);
    const BITMAPINFOHEADER& bmi = info->bmiHeader;
    // AvgTimePerFrame is in 100 ns units: 333333 gives 10000000/333333, about 30 pictures a
    // second. Zero leaves the rate unset.
    if (info->AvgTimePerFrame > 0)
        stream->avg_frame_rate = stream->r_frame_rate = AVRational{int(kHundredNs), int(info->AvgTimePerFrame)};
    AVCodecParameters* par = stream->codecpar;
    par->codec_type = AVMEDIA_TYPE_VIDEO;
    par->codec_id = AV_CODEC_ID_RAWVIDEO;
    par->codec_tag = bmi.biCompression;
    par->width = bmi.biWidth;
    // A negative biHeight marks a top-down picture; the height is its absolute value.
    par->height = bmi.biHeight < 0 ? -bmi.biHeight : bmi.biHeight;
    // 32-bit pictures are read as 0RGB, and any other bit depth as 24-bit BGR.
    par->format = bmi.biBitCount == 32 ? AV_PIX_FMT_0RGB32 : AV_PIX_FMT_BGR24;
    par->bits_per_coded_sample = bmi.biBitCount;
    if (bmi.biHeight < 0) return true;
    // Bottom-up: the raw video decoder turns it over.
    par->extradata = static_cast<uint8_t*>(av_mallocz(9 + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!par->extradata) return false;
    memcpy(par->extradata, "BottomUp", 9);
    par->extradata_size = 9;
    return true;
}

bool CGraphInput::DescribeSound(const AM_MEDIA_TYPE& type, AVStream* stream) {
    const WAVEFORMATEX* wave = WaveFormatOf(type);
    AVCodecParameters* par = stream->codecpar;
    par->codec_type = AVMEDIA_TYPE_AUDIO;
    const bool u8 = wave->wBitsPerSample == 8, s16 = wave->wBitsPerSample == 16;  // else 32, as the sink took it
    par->format = u8 ? AV_SAMPLE_FMT_U8 : s16 ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_S32;
    par->codec_id = u8 ? AV_CODEC_ID_PCM_U8 : s16 ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_PCM_S32LE;
    par->sample_rate = int(wave->nSamplesPerSec);
    par->ch_layout.nb_channels = wave->nChannels;
    return true;
}

void CGraphInput::Close() {
    // Stops the graph before any reference goes. Samples lent to packets keep their own
    // references.
    if (control_) control_->Stop();
    control_.Reset();
    graph_.Reset();
    sink_.Reset();
    // Only the thread that initialised COM may let it go.
    if (comThread_ && comThread_ == GetCurrentThreadId()) CoUninitialize();
    comThread_ = 0;
}

int CGraphInput::Read(AVPacket* pkt, DWORD waitMs) {
    IMediaSample* sample = nullptr;
    int64_t time = 0;
    // A missing sink and no sample within waitMs both read as EAGAIN.
    if (!sink_ || !sink_->Take(waitMs, &sample, &time)) return AVERROR(EAGAIN);
    BYTE* data = nullptr;
    const long size = sample->GetActualDataLength();
    // The packet borrows the sample's memory. An empty sample or an unreadable pointer yields no
    // buffer.
    AVBufferRef* buffer = SUCCEEDED(sample->GetPointer(&data)) && size > 0
                              ? av_buffer_create(data, size, ReleaseSample, sample, AV_BUFFER_FLAG_READONLY)
                              : nullptr;
    if (!buffer) {
        // No buffer took ownership, so the sample is released here.
        sample->Release();
        return AVERROR(ENOMEM);
    }
    // Frees whatever the packet held before it is overwritten.
    av_packet_unref(pkt);
    pkt->buf = buffer;
    pkt->data = data;
    pkt->size = size;
    // The sink's time, in the 100 ns time base that Describe set.
    pkt->pts = pkt->dts = time;
    pkt->stream_index = 0;
    pkt->flags = AV_PKT_FLAG_KEY;
    return 0;
}

// Zero once closed, since the sink is then released.
int64_t CGraphInput::Dropped() const { return sink_ ? sink_->Dropped() : 0; }
