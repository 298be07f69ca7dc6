/*
 * Builds, copies, compares and frees the DirectShow media type records that the capture pins use,
 * and describes their two fixed formats: bottom-up 32-bit RGB video and interleaved 16-bit PCM
 * audio. Each record owns a CoTaskMemAlloc'ed format block and may hold one IUnknown reference, so
 * CopyMediaType and ClearMediaType match every allocation or AddRef with a free or Release. The
 * Make functions fill a whole record from nothing, and the Fill functions fill the matching
 * single-format capability record. VideoInfoOf and WaveFormatOf hand a format block back only
 * after checking its format type and size.
 */
#include "devices/dshow/media_type.h"

#include <cstring>

void ClearMediaType(AM_MEDIA_TYPE& type) {
    if (type.pbFormat) CoTaskMemFree(type.pbFormat);
    if (type.pUnk) type.pUnk->Release();
    // The fields are reset so that a second clear, or a DeleteMediaType that follows, finds
    // nothing left to free.
    type.pbFormat = nullptr;
    type.pUnk = nullptr;
    type.cbFormat = 0;
}

void DeleteMediaType(AM_MEDIA_TYPE* type) {
    if (!type) return;
    ClearMediaType(*type);
    CoTaskMemFree(type);
}

bool CopyMediaType(AM_MEDIA_TYPE& dst, const AM_MEDIA_TYPE& src) {
    // The plain copy takes the GUIDs, flags and sample size. The format pointer is then cleared,
    // so dst never shares src's block, even when the allocation below fails.
    dst = src;
    dst.pbFormat = nullptr;
    dst.cbFormat = 0;
    if (src.cbFormat && src.pbFormat) {
        dst.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(src.cbFormat));
        if (!dst.pbFormat) {
            // Dropped without a Release, because no reference was taken for dst yet. A later
            // ClearMediaType on dst then leaves src's reference alone.
            dst.pUnk = nullptr;
            return false;
        }
        memcpy(dst.pbFormat, src.pbFormat, src.cbFormat);
        dst.cbFormat = src.cbFormat;
    }
    // Each record now holds its own reference, which its own ClearMediaType releases.
    if (dst.pUnk) dst.pUnk->AddRef();
    return true;
}

AM_MEDIA_TYPE* CreateMediaTypeCopy(const AM_MEDIA_TYPE& src) {
    auto* type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (!type) return nullptr;
    if (!CopyMediaType(*type, src)) {
        CoTaskMemFree(type);
        return nullptr;
    }
    return type;
}

bool SameMediaType(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b) {
    return IsEqualGUID(a.majortype, b.majortype) && IsEqualGUID(a.subtype, b.subtype) &&
           IsEqualGUID(a.formattype, b.formattype) && a.cbFormat == b.cbFormat &&
           (a.cbFormat == 0 || memcmp(a.pbFormat, b.pbFormat, a.cbFormat) == 0);
}

bool MatchesPartialType(const AM_MEDIA_TYPE& full, const AM_MEDIA_TYPE& partial) {
    auto fits = [](const GUID& have, const GUID& want) {
        // For example, a partial type of MEDIATYPE_Video with a GUID_NULL subtype fits every video
        // subtype.
        return IsEqualGUID(want, GUID_NULL) || IsEqualGUID(have, want);
    };
    if (!fits(full.majortype, partial.majortype) || !fits(full.subtype, partial.subtype)) return false;
    if (IsEqualGUID(partial.formattype, GUID_NULL)) return true;
    // A partial type that carries a format block must equal the full one throughout, its major
    // type and subtype included, because the comparison goes through SameMediaType.
    return IsEqualGUID(full.formattype, partial.formattype) && (partial.cbFormat == 0 || SameMediaType(full, partial));
}

// A zeroed format block of `size` bytes attached to a fresh type record.
static BYTE* AllocFormat(AM_MEDIA_TYPE& type, ULONG size) {
    // The whole record is zeroed first, so every GUID is GUID_NULL and pUnk is null. On failure
    // the record stays zeroed, with no block to free.
    memset(&type, 0, sizeof type);
    type.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(size));
    if (!type.pbFormat) return nullptr;
    memset(type.pbFormat, 0, size);
    type.cbFormat = size;
    return type.pbFormat;
}

static LONG Rgb32ImageSize(int width, int height) { return LONG(width) * height * 4; }

double Rgb32BitsPerSecond(int width, int height, REFERENCE_TIME interval) {
    if (interval <= 0) return 0;
    // For example, 640x480 every 333333 units (30 fps) gives 1,228,800 bytes times 8 bits, 30
    // times a second: about 294.9 million bit/s.
    return double(Rgb32ImageSize(width, height)) * 8 * 10000000.0 / double(interval);
}

DWORD ClampToDword(double value) {
    if (!(value > 0)) return 0;  // also NaN
    // Anything at or above the top of the range becomes MAXDWORD; 6.6e9 bit/s is one such case.
    return value >= double(MAXDWORD) ? MAXDWORD : DWORD(value);
}

LONG ClampToLong(double value) {
    // Zero, negatives and NaN all give 0.
    if (!(value > 0)) return 0;
    return value >= double(MAXLONG) ? MAXLONG : LONG(value);
}

bool MakeRgb32VideoType(int width, int height, REFERENCE_TIME interval, AM_MEDIA_TYPE& type) {
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(AllocFormat(type, sizeof(VIDEOINFOHEADER)));
    if (!info) return false;
    type.majortype = MEDIATYPE_Video;
    type.subtype = MEDIASUBTYPE_RGB32;
    type.formattype = FORMAT_VideoInfo;
    type.bFixedSizeSamples = TRUE;
    type.bTemporalCompression = FALSE;
    // The size is width x height x 4 bytes, so 640x480 gives 1,228,800. Every sample has this
    // fixed size.
    type.lSampleSize = ULONG(Rgb32ImageSize(width, height));
    info->AvgTimePerFrame = interval;
    info->dwBitRate = ClampToDword(Rgb32BitsPerSecond(width, height, interval));
    BITMAPINFOHEADER& bmi = info->bmiHeader;
    bmi.biSize = sizeof(BITMAPINFOHEADER);
    bmi.biWidth = width;
    bmi.biHeight = height;  // positive: bottom-up rows, as GDI lays them out
    bmi.biPlanes = 1;
    bmi.biBitCount = 32;
    bmi.biCompression = BI_RGB;
    bmi.biSizeImage = DWORD(type.lSampleSize);
    return true;
}

void FillRgb32VideoCaps(int width, int height, REFERENCE_TIME interval, VIDEO_STREAM_CONFIG_CAPS& caps) {
    memset(&caps, 0, sizeof caps);
    caps.guid = FORMAT_VideoInfo;
    // Minimum and maximum agree throughout, so the caps describe exactly one size and one frame
    // rate.
    caps.InputSize = caps.MinCroppingSize = caps.MaxCroppingSize = {width, height};
    caps.MinOutputSize = caps.MaxOutputSize = {width, height};
    caps.CropGranularityX = caps.CropGranularityY = 1;
    caps.OutputGranularityX = caps.OutputGranularityY = 1;
    caps.MinFrameInterval = caps.MaxFrameInterval = interval;
    // The caps fields are LONG, so this rate is clamped to a smaller range than dwBitRate's DWORD.
    caps.MinBitsPerSecond = caps.MaxBitsPerSecond = ClampToLong(Rgb32BitsPerSecond(width, height, interval));
}

const VIDEOINFOHEADER* VideoInfoOf(const AM_MEDIA_TYPE& type) {
    // The size check keeps a read of the header inside the block.
    if (!IsEqualGUID(type.formattype, FORMAT_VideoInfo) || !type.pbFormat || type.cbFormat < sizeof(VIDEOINFOHEADER))
        return nullptr;
    return reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
}

bool MakePcm16AudioType(int rate, int channels, AM_MEDIA_TYPE& type) {
    auto* wave = reinterpret_cast<WAVEFORMATEX*>(AllocFormat(type, sizeof(WAVEFORMATEX)));
    if (!wave) return false;
    wave->wFormatTag = WAVE_FORMAT_PCM;
    wave->nChannels = WORD(channels);
    wave->nSamplesPerSec = DWORD(rate);
    wave->wBitsPerSample = 16;
    // Each frame takes two bytes per channel, so stereo gives 4. At 48000 Hz that makes
    // nAvgBytesPerSec 192,000.
    wave->nBlockAlign = WORD(channels * 2);
    wave->nAvgBytesPerSec = DWORD(rate) * wave->nBlockAlign;
    wave->cbSize = 0;
    type.majortype = MEDIATYPE_Audio;
    type.subtype = MEDIASUBTYPE_PCM;
    type.formattype = FORMAT_WaveFormatEx;
    type.bFixedSizeSamples = TRUE;
    type.bTemporalCompression = FALSE;
    // One sample is one block-aligned frame.
    type.lSampleSize = wave->nBlockAlign;
    return true;
}

void FillPcm16AudioCaps(int rate, int channels, AUDIO_STREAM_CONFIG_CAPS& caps) {
    memset(&caps, 0, sizeof caps);
    caps.guid = MEDIATYPE_Audio;
    caps.MinimumChannels = caps.MaximumChannels = ULONG(channels);
    caps.ChannelsGranularity = 1;
    caps.MinimumBitsPerSample = caps.MaximumBitsPerSample = 16;
    // With equal bounds and a granularity of 16, only 16 bits per sample are allowed.
    caps.BitsPerSampleGranularity = 16;
    caps.MinimumSampleFrequency = caps.MaximumSampleFrequency = ULONG(rate);
    caps.SampleFrequencyGranularity = 1;
}

const WAVEFORMATEX* WaveFormatOf(const AM_MEDIA_TYPE& type) {
    if (!IsEqualGUID(type.formattype, FORMAT_WaveFormatEx) || !type.pbFormat || type.cbFormat < sizeof(WAVEFORMATEX))
        return nullptr;
    return reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
}
