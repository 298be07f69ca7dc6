// The paint manager's tables: fonts, images, default attributes, styles and
// option groups.
#include <algorithm>
#include <cwctype>
#include <map>
#include <tuple>
#include <vector>

#include "common/logger.h"
#include "common/text_convert.h"
#include "ui/controls/control.h"
#include "ui/core/paint_manager.h"
#include "ui/render/image_sets.h"
#include "ui/render/render_engine.h"
#include "ui/resources/resource_manager.h"
#include "ui/resources/zip_archive.h"

namespace DuiLib {

namespace {

// One skin image and what the windows made of it: its sets as decoded (by the
// DPI they are drawn for; null when the skin lacks that set), the whole image
// brought to a window's DPI where no set is drawn for it, and parts brought
// there on their own.
struct SharedImage {
    // Keyed by the DPI a set is drawn for. A null value records that the set was tried and could
    // not be decoded, so ChosenSet does not read that file again.
    std::map<int, TImageInfo*> sets;
    // Keyed by window DPI. Each value is the whole image that ScaleImageRecord made from the
    // chosen set, stored on first request and reused after that.
    std::map<int, TImageInfo*> scaled;
    // Keyed by window DPI plus the part's source rectangle (left, top, right, bottom) in layout
    // units. Each part is scaled on its own, so two rectangles of one image get separate records.
    std::map<std::tuple<int, LONG, LONG, LONG, LONG>, TImageInfo*> parts;
};

// Decoded skin files shared by every window of the thread, keyed by the
// normalised file name.
std::map<std::wstring, SharedImage>& SharedImages() {
    // Function-local static, so it is built on first call. It lives until RemoveAllSharedImages
    // frees its records and clears it.
    static std::map<std::wstring, SharedImage> images;
    return images;
}

// Names that could not be loaded, so a missing image is logged once.
std::map<std::wstring, bool>& MissingImages() {
    // Only the presence of a key matters; ChosenSet tests it with count and never reads the stored
    // value.
    static std::map<std::wstring, bool> missing;
    return missing;
}

// After normalising, the name is lowered with towlower, so names that differ only in letter case
// share one cache entry. A null name is treated as an empty one.
std::wstring SharedKey(LPCTSTR name) {
    std::wstring key = NormalizeArchiveName(name ? name : L"");
    for (auto& ch : key) ch = static_cast<wchar_t>(towlower(ch));
    return key;
}

// Null is ignored. Otherwise the GDI bitmap is deleted and then the record, so the bitmap is not
// leaked. Both the shared caches and m_images release records through this function.
void FreeOwned(TImageInfo* info) {
    if (!info) return;
    if (info->hBitmap) DeleteObject(info->hBitmap);
    delete info;
}

// size: the pixel height at 96 DPI; the font is made at scale.
HFONT MakeFont(const CDpiScale& scale, LPCTSTR name, int size, bool bold, bool underline, bool italic) {
    // Zero-initialised, so width, escapement, orientation and the other fields left unset ask GDI
    // for its defaults.
    LOGFONTW lf = {};
    // A negative height asks GDI for a character height rather than a cell height. std::abs makes
    // a negative size behave like a positive one. For example, if the scale turns 12 into 18,
    // lfHeight is -18.
    lf.lfHeight = -std::abs(scale.Scale(size));
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = underline;
    lf.lfItalic = italic;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
    // lstrcpynW copies at most LF_FACESIZE-1 characters plus the terminator, so a longer face name
    // is cut short.
    lstrcpynW(lf.lfFaceName, name, LF_FACESIZE);
    return CreateFontIndirectW(&lf);
}

void FillMetrics(HDC dc, TFontInfo& info) {
    // With no paint DC yet, the screen DC is used for measuring and then released.
    HDC measure = dc ? dc : GetDC(nullptr);
    // The previous object is put back after measuring, so the caller's DC keeps its own font
    // selected.
    HGDIOBJ old = SelectObject(measure, info.hFont);
    GetTextMetricsW(measure, &info.tm);
    SelectObject(measure, old);
    if (!dc) ReleaseDC(nullptr, measure);
}

}  // namespace

int CPaintManagerUI::AddFont(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic) {
    HFONT font = MakeFont(m_dpiScale, pStrFontName, nSize, bBold, bUnderline, bItalic);
    // On failure the call returns -1 and leaves the table untouched, including any font already
    // held under that id.
    if (!font) {
        LogBoth("CPaintManagerUI::AddFont", "CreateFontIndirectW %s error",
                WideToUtf8(pStrFontName ? pStrFontName : L"").c_str());
        return -1;
    }
    // A negative id takes one more than the table's last key. For example, ids {0, 1, 5} give 6.
    if (id < 0) id = m_fonts.empty() ? 0 : m_fonts.rbegin()->first + 1;
    auto it = m_fonts.find(id);
    // Replacing an id frees its old HFONT. The new font already exists at this point, so a failed
    // creation never loses the old one.
    if (it != m_fonts.end() && it->second.hFont) DeleteObject(it->second.hFont);
    TFontInfo& info = m_fonts[id];
    // The record is reset so that metrics or flags from the replaced font do not survive.
    info = TFontInfo();
    info.hFont = font;
    info.sFontName = pStrFontName;
    info.iSize = nSize;
    info.bBold = bBold;
    info.bUnderline = bUnderline;
    info.bItalic = bItalic;
    // The metrics come from the new font, at this window's DPI.
    FillMetrics(m_hDcPaint, info);
    return id;
}

// Goes through GetFontInfo, so an index missing here falls back the same way.
HFONT CPaintManagerUI::GetFont(int index) { return GetFontInfo(index)->hFont; }

TFontInfo* CPaintManagerUI::GetFontInfo(int index) {
    auto it = m_fonts.find(index);
    // The own table is used only for a non-negative index whose entry actually holds a font.
    if (index >= 0 && it != m_fonts.end() && it->second.hFont) return &it->second;
    // The parent is asked for a real index, or for a negative index when this window has no
    // default font of its own.
    if (m_pResourceParent && (index >= 0 || !m_defaultFont.hFont)) {
        TFontInfo* inherited = m_pResourceParent->GetFontInfo(index);
        // If the parent has nothing, or both windows share one DPI, the parent's record is
        // returned and used directly.
        if (!inherited || m_pResourceParent->GetDpiScale().Dpi() == m_dpiScale.Dpi()) return inherited;
        // A pop-up on a display of another DPI: its own copy made at its DPI.
        const bool parentHasIt = index >= 0 && m_pResourceParent->m_fonts.count(index) != 0;
        // The inherited answer is a default font, and this window already made its own default at
        // its DPI, so that is returned.
        if (!parentHasIt && m_defaultFont.hFont) return &m_defaultFont;
        // The fields are copied out first, so the calls below are given values rather than the
        // parent's live record.
        const TFontInfo copy = *inherited;
        if (!parentHasIt) {
            // The font came from the parent's default chain, so it is rebuilt as this window's
            // default at its own DPI.
            SetDefaultFont(copy.sFontName, copy.iSize, copy.bBold, copy.bUnderline, copy.bItalic);
            return &m_defaultFont;
        }
        // Stored under the same index, so the next lookup finds it in the own table and stops
        // early.
        AddFont(index, copy.sFontName, copy.iSize, copy.bBold, copy.bUnderline, copy.bItalic);
        return &m_fonts[index];
    }
    // A negative index, or no parent: the own default, which is the system message font on first
    // use.
    return GetDefaultFontInfo();
}

// The same fonts made again at the window's DPI.
void CPaintManagerUI::RemakeFonts() {
    // AddFont writes only keys that already exist, so m_fonts gains no entries and this iteration
    // stays valid.
    for (auto& [id, info] : m_fonts) {
        if (!info.hFont) continue;
        // A copy is needed because AddFont resets the very record it would otherwise read from.
        const TFontInfo old = info;
        AddFont(id, old.sFontName, old.iSize, old.bBold, old.bUnderline, old.bItalic);  // frees the old one
    }
    if (m_defaultFont.hFont) {
        const TFontInfo old = m_defaultFont;
        SetDefaultFont(old.sFontName, old.iSize, old.bBold, old.bUnderline, old.bItalic);  // frees the old one
    }
}

void CPaintManagerUI::SetResourceParent(CPaintManagerUI* pParent) {
    // A window named as its own parent gets no parent, so parent lookups cannot loop back on
    // themselves.
    m_pResourceParent = pParent == this ? nullptr : pParent;
    if (!m_pResourceParent) return;
    // The colours are copied once, here. Later changes in the parent are not followed.
    m_dwDefaultFontColor = pParent->GetDefaultFontColor();
    m_dwDefaultDisabledColor = pParent->GetDefaultDisabledColor();
    m_dwDefaultSelectedBkColor = pParent->GetDefaultSelectedBkColor();
}

void CPaintManagerUI::SetDefaultFont(LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic) {
    HFONT font = MakeFont(m_dpiScale, pStrFontName, nSize, bBold, bUnderline, bItalic);
    // If creation fails, the current default font is kept.
    if (!font) return;
    if (m_defaultFont.hFont) DeleteObject(m_defaultFont.hFont);
    m_defaultFont = TFontInfo();
    m_defaultFont.hFont = font;
    m_defaultFont.sFontName = pStrFontName;
    m_defaultFont.iSize = nSize;
    m_defaultFont.bBold = bBold;
    m_defaultFont.bUnderline = bUnderline;
    m_defaultFont.bItalic = bItalic;
    FillMetrics(m_hDcPaint, m_defaultFont);
}

TFontInfo* CPaintManagerUI::GetDefaultFontInfo() {
    // With no own default, the parent chain is asked. Only a window with no such parent builds the
    // system font below.
    if (!m_defaultFont.hFont && m_pResourceParent) return m_pResourceParent->GetDefaultFontInfo();
    if (!m_defaultFont.hFont) {
        // The system's message font, at the size a layout's 12 would give.
        NONCLIENTMETRICSW metrics = {};
        metrics.cbSize = sizeof(metrics);
        // The result is not checked. If the call fails, the zeroed struct gives an empty face name
        // and Tahoma is used.
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        LPCTSTR face = metrics.lfMessageFont.lfFaceName[0] ? metrics.lfMessageFont.lfFaceName : L"Tahoma";
        // 12 is in layout units; MakeFont scales it to the window's DPI.
        SetDefaultFont(face, 12, false, false, false);
    }
    return &m_defaultFont;
}

// A named image of the window (or of a window it falls back to).
const TImageInfo* CPaintManagerUI::GetImage(LPCTSTR bitmap) const {
    // A null or empty name never matches anything.
    if (!bitmap || !*bitmap) return nullptr;
    auto own = m_images.find(CDuiString(bitmap));
    if (own != m_images.end()) return own->second;
    // The own table wins. After that, the whole parent chain is searched, nearest ancestor first.
    for (const CPaintManagerUI* parent = m_pResourceParent; parent; parent = parent->m_pResourceParent) {
        auto inherited = parent->m_images.find(CDuiString(bitmap));
        if (inherited != parent->m_images.end()) return inherited->second;
    }
    return nullptr;
}

// Named images, own or inherited, come before the skin file. The mask is passed along, but the
// AddImage overload it reaches ignores it.
const TImageInfo* CPaintManagerUI::GetImageEx(LPCTSTR bitmap, LPCTSTR type, DWORD mask) {
    const TImageInfo* image = GetImage(bitmap);
    return image ? image : AddImage(bitmap, type, mask);
}

namespace {

// The set of a skin image a window at dpi draws from: the nearest the skin
// has at or above its DPI. Null (logged once) when the skin lacks the image.
const TImageInfo* ChosenSet(LPCTSTR bitmap, LPCTSTR type, int dpi, int* setDpi) {
    std::wstring key = SharedKey(bitmap);
    // A name that failed before returns at once, with no file access.
    if (MissingImages().count(key)) return nullptr;
    SharedImage& shared = SharedImages()[key];
    // The resource manager may map the name to another path. Otherwise the name itself is the
    // file.
    LPCTSTR mapped = CResourceManager::GetInstance()->GetImagePath(bitmap);
    const std::wstring file = mapped ? mapped : bitmap;
    // The first set in preference order that decodes wins. Every set tried is recorded in sets,
    // even a failure, so each set file is read at most once.
    for (int set : ImageSetPreference(dpi)) {
        auto found = shared.sets.find(set);
        if (found == shared.sets.end()) {
            // The layout-DPI set is the named file itself; files for other DPIs are named by
            // ImageSetFile.
            TImageInfo* decoded = set == CDpiScale::kLayoutDpi ? CRenderEngine::LoadImage(file.c_str())
                                                               : DecodeSkinFile(ImageSetFile(file, set));
            if (decoded) {
                decoded->bOwnedByCache = true;
                // fScale is the set's DPI over the layout DPI. For example, a set drawn at twice
                // kLayoutDpi gets 2.0.
                decoded->fScale = set / static_cast<double>(CDpiScale::kLayoutDpi);
                decoded->sResType = type;
            }
            found = shared.sets.emplace(set, decoded).first;
        }
        if (found->second) {
            *setDpi = set;
            return found->second;
        }
    }
    // No set decoded, so the name is marked missing. The sets tried stay cached as nulls until
    // RemoveAllSharedImages.
    MissingImages()[key] = true;
    return nullptr;
}

}  // namespace

// The skin's image at the window's scale: a set drawn for it, or the nearest
// set scaled to it once and kept.
const TImageInfo* CPaintManagerUI::AddImage(LPCTSTR bitmap, LPCTSTR type, DWORD) {
    if (!bitmap || !*bitmap) return nullptr;
    int setDpi = 0;
    const TImageInfo* set = ChosenSet(bitmap, type, m_dpiScale.Dpi(), &setDpi);
    // A set drawn exactly for this DPI is returned as is, shared by every window at that DPI.
    if (!set || setDpi == m_dpiScale.Dpi()) return set;
    SharedImage& shared = SharedImages()[SharedKey(bitmap)];
    // This is a reference into the map, so the record made below is stored in place. The first
    // request creates a null entry.
    TImageInfo*& scaled = shared.scaled[m_dpiScale.Dpi()];
    // If ScaleImageRecord fails, the entry stays null and scaling is tried again on the next call.
    if (!scaled) {
        scaled = ScaleImageRecord(*set, setDpi, m_dpiScale);
        if (scaled) {
            scaled->bOwnedByCache = true;
            scaled->sResType = type;
        }
    }
    return scaled;
}

// source is in layout units. pixels receives the rectangle inside the returned image to draw from.
const TImageInfo* CPaintManagerUI::GetImagePart(LPCTSTR bitmap, LPCTSTR type, const RECT& source, RECT* pixels) {
    const TImageInfo* whole = GetImageEx(bitmap, type);
    if (!whole) return nullptr;
    int setDpi = 0;
    // A part of its own is made only when the whole image is marked bScaled. Otherwise the part is
    // cut from the whole.
    const TImageInfo* set = whole->bScaled ? ChosenSet(bitmap, type, m_dpiScale.Dpi(), &setDpi) : nullptr;
    if (!set) {
        // Drawn as it is: the part's pixels in it.
        const double f = whole->fScale;
        *pixels = RoundRect(UiRectF{source.left * f, source.top * f, source.right * f, source.bottom * f});
        pixels->left = std::max<LONG>(pixels->left, 0);
        pixels->top = std::max<LONG>(pixels->top, 0);
        pixels->right = std::min<LONG>(pixels->right, whole->nX);
        pixels->bottom = std::min<LONG>(pixels->bottom, whole->nY);
        return whole;
    }
    SharedImage& shared = SharedImages()[SharedKey(bitmap)];
    // The key includes both the DPI and the rectangle, so each window DPI and each source part
    // gets its own scaled record.
    TImageInfo*& part = shared.parts[{m_dpiScale.Dpi(), source.left, source.top, source.right, source.bottom}];
    if (!part) {
        part = ScaleImageRecord(*set, setDpi, m_dpiScale, &source);
        if (part) part->bOwnedByCache = true;
    }
    // The part is a whole image in itself, so the rectangle to draw is its full size.
    if (part) *pixels = RECT{0, 0, part->nX, part->nY};
    return part;
}

const TImageInfo* CPaintManagerUI::AddImage(LPCTSTR bitmap, HBITMAP hBitmap, int iWidth, int iHeight, bool bAlpha) {
    // On a null bitmap or empty name nothing is taken. Otherwise the HBITMAP becomes the record's,
    // and FreeOwned deletes it on removal.
    if (!bitmap || !*bitmap || !hBitmap) return nullptr;
    // An image already under this name is freed first, so the name is replaced, not duplicated.
    RemoveImage(bitmap);
    auto* info = new TImageInfo;
    info->hBitmap = hBitmap;
    info->nX = iWidth;
    info->nY = iHeight;
    info->fScale = 1.0;  // made in the window's pixels: an image string's source and corner count them
    info->bAlpha = bAlpha;
    info->bOwnedByCache = true;
    DIBSECTION dib = {};
    // pBits is filled only for a DIB section. For other bitmaps GetObjectW returns a smaller size,
    // and pBits keeps its default.
    if (GetObjectW(hBitmap, sizeof(dib), &dib) == sizeof(dib)) info->pBits = static_cast<LPBYTE>(dib.dsBm.bmBits);
    m_images[CDuiString(bitmap)] = info;
    // The window is repainted so controls drawing this name pick up the new bitmap.
    Invalidate();
    return info;
}

bool CPaintManagerUI::RemoveImage(LPCTSTR bitmap) {
    auto it = bitmap ? m_images.find(CDuiString(bitmap)) : m_images.end();
    if (it == m_images.end()) return false;
    // The record and its bitmap are freed. Pointers handed out earlier by GetImage for this name
    // no longer point to a live record.
    FreeOwned(it->second);
    m_images.erase(it);
    return true;
}

void CPaintManagerUI::RemoveAllImages() {
    for (auto& image : m_images) FreeOwned(image.second);
    m_images.clear();
}

// Frees every decoded set, scaled copy and part for all windows. Clearing MissingImages lets
// failed names be tried again.
void CPaintManagerUI::RemoveAllSharedImages() {
    for (auto& [name, shared] : SharedImages()) {
        for (auto& set : shared.sets) FreeOwned(set.second);
        for (auto& scaled : shared.scaled) FreeOwned(scaled.second);
        for (auto& part : shared.parts) FreeOwned(part.second);
    }
    SharedImages().clear();
    MissingImages().clear();
}

void CPaintManagerUI::AddDefaultAttributeList(LPCTSTR pStrControlName, LPCTSTR pStrControlAttrList) {
    // A null name or list is ignored; a repeated name replaces the earlier list.
    if (pStrControlName && pStrControlAttrList) m_defaultAttrs[CDuiString(pStrControlName)] = pStrControlAttrList;
}

LPCTSTR CPaintManagerUI::GetDefaultAttributeList(LPCTSTR pStrControlName) const {
    auto it = pStrControlName ? m_defaultAttrs.find(CDuiString(pStrControlName)) : m_defaultAttrs.end();
    if (it != m_defaultAttrs.end()) return it->second.GetData();
    // Names not found here are looked up along the parent chain.
    return m_pResourceParent ? m_pResourceParent->GetDefaultAttributeList(pStrControlName) : nullptr;
}

void CPaintManagerUI::AddStyle(LPCTSTR pStrName, LPCTSTR pStrAttrList) {
    // A null name or list is ignored; a repeated name replaces the earlier style.
    if (pStrName && pStrAttrList) m_styles[CDuiString(pStrName)] = pStrAttrList;
}

LPCTSTR CPaintManagerUI::GetStyle(LPCTSTR pStrName) const {
    auto it = pStrName ? m_styles.find(CDuiString(pStrName)) : m_styles.end();
    if (it != m_styles.end()) return it->second.GetData();
    return m_pResourceParent ? m_pResourceParent->GetStyle(pStrName) : nullptr;
}

bool CPaintManagerUI::AddOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl) {
    // An empty name or a null control is rejected. A control already in the group returns false
    // and is not added twice.
    if (!pStrGroupName || !*pStrGroupName || !pControl) return false;
    auto& members = m_optionGroups[CDuiString(pStrGroupName)];
    if (std::find(members.begin(), members.end(), pControl) != members.end()) return false;
    members.push_back(pControl);
    return true;
}

const std::vector<CControlUI*>* CPaintManagerUI::GetOptionGroup(LPCTSTR pStrGroupName) const {
    auto it = pStrGroupName ? m_optionGroups.find(CDuiString(pStrGroupName)) : m_optionGroups.end();
    // The pointer refers into the map and stays valid only until that group is changed or removed.
    return it == m_optionGroups.end() ? nullptr : &it->second;
}

void CPaintManagerUI::RemoveOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl) {
    auto it = pStrGroupName ? m_optionGroups.find(CDuiString(pStrGroupName)) : m_optionGroups.end();
    if (it == m_optionGroups.end()) return;
    auto& members = it->second;
    // Removes every occurrence of the control. A group left empty is erased, so GetOptionGroup
    // then returns null.
    members.erase(std::remove(members.begin(), members.end(), pControl), members.end());
    if (members.empty()) m_optionGroups.erase(it);
}

// Only the lists are dropped; the member controls are not told.
void CPaintManagerUI::RemoveAllOptionGroups() { m_optionGroups.clear(); }

}  // namespace DuiLib
