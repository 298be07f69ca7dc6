/*
 * Implements the drawing primitives on plain GDI, and sends anything that must keep an alpha
 * channel through AlphaBlend: colours go through a premultiplied 1x1 pixel, and text goes through
 * a coverage bitmap when the manager is layered. LoadImage walks the skin's scale sets for the
 * window's DPI and returns a record the caller owns. The manager-level DrawImage turns an image
 * string's dest, source and corner values into pixels. It hands them to the nine-part DrawImage,
 * which splits the image into blits clipped to rcPaint. ParseDrawInfo reads the image string and
 * then the modify string, so the modify string's attributes win.
 */
#include "ui/render/render_engine.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "common/logger.h"
#include "common/text_convert.h"
#include "ui/base/ui_parse.h"
#include "ui/core/paint_manager.h"
#include "ui/render/image_decoder.h"
#include "ui/render/image_sets.h"
#include "ui/resources/skin_source.h"

namespace DuiLib {

namespace {

// Zero-width or inverted rects count as empty, so a rect with right == left draws nothing.
bool IsEmptyRect(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

// True when the rects share at least one pixel; rects whose edges only touch do not meet.
bool Meets(const RECT& a, const RECT& b) {
    RECT tmp;
    return IntersectRect(&tmp, &a, &b) != FALSE;
}

// Blits one part: AlphaBlend when alpha or fading matters, else a plain (stretch) blit.
void BlitPart(HDC dst, const RECT& d, HDC src, const RECT& s, bool alpha, BYTE fade) {
    int dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
    // A part with zero or negative size in either rect is skipped, which is how a corner of 0
    // drops its row or column.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    // SourceConstantAlpha carries the fade, and AC_SRC_ALPHA is set only when the bitmap has
    // per-pixel alpha; fade 128 without alpha blends the whole part at about half opacity.
    if (alpha || fade < 255) {
        BLENDFUNCTION bf = {AC_SRC_OVER, 0, fade, static_cast<BYTE>(alpha ? AC_SRC_ALPHA : 0)};
        AlphaBlend(dst, d.left, d.top, dw, dh, src, s.left, s.top, sw, sh, bf);
    } else if (dw == sw && dh == sh) {
        BitBlt(dst, d.left, d.top, dw, dh, src, s.left, s.top, SRCCOPY);
    } else {
        // COLORONCOLOR drops pixels instead of averaging them; the old mode is put back so the
        // caller's DC is left as it was.
        int old = SetStretchBltMode(dst, COLORONCOLOR);
        StretchBlt(dst, d.left, d.top, dw, dh, src, s.left, s.top, sw, sh, SRCCOPY);
        SetStretchBltMode(dst, old);
    }
}

void ApplyDrawAttributes(TDrawInfo& info, LPCTSTR text) {
    // Null or empty text leaves info unchanged, which lets ParseDrawInfo pass a null modify
    // string.
    if (!text || !*text) return;
    // Text without '=' is taken as a bare image name and is not parsed any further.
    if (!wcschr(text, L'=')) {  // a bare file name
        info.sImageName = text;
        return;
    }
    // Each attribute overwrites the field it names, so a later duplicate wins; fade is clamped to
    // 0..255 before narrowing, so fade=300 gives 255 instead of wrapping to 44.
    for (const auto& [name, value] : ParseAttributeList(text)) {
        if (name == L"file" || name == L"res")
            info.sImageName = value;
        else if (name == L"restype")
            info.sResType = value;
        else if (name == L"dest") {
            // dest and source also set their own flags, so a rect given as all zeros still counts
            // as given.
            info.rcDest = ParseRect(value);
            info.bHasDest = true;
        } else if (name == L"source") {
            info.rcSource = ParseRect(value);
            info.bHasSource = true;
        } else if (name == L"corner")
            info.rcCorner = ParseRect(value);
        else if (name == L"fade")
            info.uFade = static_cast<BYTE>(std::clamp(ParseInt(value), 0, 255));
        else if (name == L"hole")
            info.bHole = ParseBool(value);
    }
}

// A 1x1 premultiplied pixel stretched over the target: blends on any DC and
// writes a correct alpha channel into 32-bit buffers.
class CColorPixel {
public:
    // The DIB stays selected in its own DC for the object's lifetime, so each fill rewrites four
    // bytes instead of creating GDI objects.
    CColorPixel() {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDib32(1, 1, &m_bits);
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~CColorPixel() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC Set(DWORD argb) {
        BYTE a = static_cast<BYTE>(argb >> 24);
        // Each channel is premultiplied by alpha: 0x80FF0000 gives blue 0, green 0, red
        // 255*128/255 = 128, and alpha 128.
        m_bits[0] = static_cast<BYTE>((argb & 0xFF) * a / 255);
        m_bits[1] = static_cast<BYTE>(((argb >> 8) & 0xFF) * a / 255);
        m_bits[2] = static_cast<BYTE>(((argb >> 16) & 0xFF) * a / 255);
        m_bits[3] = a;
        // GDI may batch work on DIB sections; flushing brings the direct byte writes and GDI's
        // view of the bitmap into line before it is blended.
        GdiFlush();
        return m_dc;
    }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    BYTE* m_bits = nullptr;
};

HFONT FontFor(CPaintManagerUI* manager, int font) {
    HFONT hFont = manager ? manager->GetFont(font) : nullptr;
    // Falls back to the stock GUI font when there is no manager or the index gives no font, so the
    // text is not drawn with whatever font the DC held.
    return hFont ? hFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Draws text into a black scratch bitmap in white, then turns the glyph coverage
// into premultiplied colour and blends it: the alpha channel stays right.
void DrawTextCoverage(HDC hDC, const RECT& rc, LPCTSTR text, DWORD color, HFONT font, UINT style) {
    RECT clip = {};
    // Nothing is rendered when GetClipBox fails or the text rect lies wholly outside the clip box.
    if (GetClipBox(hDC, &clip) == ERROR) return;
    RECT visible;
    if (!IntersectRect(&visible, &rc, &clip)) return;
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    BYTE* bits = nullptr;
    // The scratch bitmap covers the whole rect and not only its visible part, so line breaks and
    // alignment come out as in the unlayered path.
    HBITMAP scratch = CreateDib32(w, h, &bits);
    if (!scratch) return;
    HDC dc = CreateCompatibleDC(hDC);
    HGDIOBJ oldBitmap = SelectObject(dc, scratch);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT local = {0, 0, w, h};
    ::DrawTextW(dc, text, -1, &local, style & ~DT_CALCRECT);
    GdiFlush();
    BYTE ca = static_cast<BYTE>(color >> 24), cr = static_cast<BYTE>(color >> 16), cg = static_cast<BYTE>(color >> 8),
         cb = static_cast<BYTE>(color);
    for (int i = 0; i < w * h; ++i) {
        BYTE* px = bits + i * 4;
        // Coverage is the brightest of the three channels, because ClearType can give them
        // different values.
        unsigned coverage = std::max({px[0], px[1], px[2]});
        // Coverage scales the colour's own alpha, and each channel is premultiplied by the result:
        // full coverage 255 with colour alpha 128 gives a = 128, and red 255 becomes 128.
        unsigned a = coverage * ca / 255;
        px[0] = static_cast<BYTE>(cb * a / 255);
        px[1] = static_cast<BYTE>(cg * a / 255);
        px[2] = static_cast<BYTE>(cr * a / 255);
        px[3] = static_cast<BYTE>(a);
    }
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(hDC, rc.left, rc.top, w, h, dc, 0, 0, w, h, bf);
    // The font and bitmap are deselected before the DC and the bitmap are deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    DeleteObject(scratch);
}

}  // namespace

// The DC argument is ignored; the bitmap comes from CreateDib32 alone.
HBITMAP CRenderEngine::CreateARGB32Bitmap(HDC, int cx, int cy, BYTE** pBits) { return CreateDib32(cx, cy, pBits); }

TImageInfo* CRenderEngine::LoadImage(LPCTSTR name, const CDpiScale& scale) {
    if (!name || !*name) return nullptr;
    for (int set : ImageSetPreference(scale.Dpi())) {
        // Tries the sets in preference order and takes the first that decodes; the layout-DPI set
        // comes from the logging loader, and the other sets come from the silent DecodeSkinFile
        // because those files may be absent.
        TImageInfo* decoded = set == CDpiScale::kLayoutDpi ? LoadImage(name) : DecodeSkinFile(ImageSetFile(name, set));
        if (!decoded) continue;
        // fScale is the set's DPI divided by kLayoutDpi, which is 1.5 for the 144 set in the
        // 96-based sets.
        decoded->fScale = set / static_cast<double>(CDpiScale::kLayoutDpi);
        // An exact match returns the decoded record as it is; otherwise a scaled copy is made and
        // the decoded record is freed, so the caller receives one record.
        if (set == scale.Dpi()) return decoded;
        TImageInfo* scaled = ScaleImageRecord(*decoded, set, scale);
        FreeImage(decoded);
        return scaled;
    }
    // Null only when no set decodes.
    return nullptr;
}

// The type argument is ignored; both a missing file and bytes that cannot be decoded are logged
// before null is returned.
TImageInfo* CRenderEngine::LoadImage(LPCTSTR name, LPCTSTR) {
    if (!name || !*name) return nullptr;
    std::vector<unsigned char> bytes;
    if (!CSkinSource::Get().ReadFile(name, bytes)) {
        LogBoth("CRenderEngine::LoadImage", "image %s not found error", WideToUtf8(name).c_str());
        return nullptr;
    }
    TImageInfo* info = DecodeImage(bytes.data(), bytes.size());
    if (!info) LogBoth("CRenderEngine::LoadImage", "image %s cannot be decoded error", WideToUtf8(name).c_str());
    return info;
}

void CRenderEngine::FreeImage(TImageInfo* info) {
    // Records marked as owned by a cache are skipped, so a caller that frees every record it got
    // cannot destroy a shared one.
    if (!info || info->bOwnedByCache) return;
    if (info->hBitmap) DeleteObject(info->hBitmap);
    delete info;
}

void CRenderEngine::DrawImage(HDC hDC, HBITMAP hBitmap, const RECT& rc, const RECT& rcPaint, const RECT& rcBmpPart,
                              const RECT& rcCorners, bool bAlpha, BYTE uFade, bool hole) {
    if (!hDC || !hBitmap || IsEmptyRect(rc) || IsEmptyRect(rcBmpPart) || !Meets(rc, rcPaint)) return;
    HDC src = CreateCompatibleDC(hDC);
    HGDIOBJ old = SelectObject(src, hBitmap);
    // Negative corner sizes are clamped to 0.
    RECT c = {std::max(0L, rcCorners.left), std::max(0L, rcCorners.top), std::max(0L, rcCorners.right),
              std::max(0L, rcCorners.bottom)};
    // Column and row edges of the nine parts, in the target and in the bitmap.
    long dx[4] = {rc.left, rc.left + c.left, rc.right - c.right, rc.right};
    // Example: rc 0..100 with 10-pixel corners gives dx {0,10,90,100}, and a 30-pixel bitmap part
    // gives sx {0,10,20,30}, so the 10-pixel middle stretches over 80 pixels.
    long dy[4] = {rc.top, rc.top + c.top, rc.bottom - c.bottom, rc.bottom};
    long sx[4] = {rcBmpPart.left, rcBmpPart.left + c.left, rcBmpPart.right - c.right, rcBmpPart.right};
    long sy[4] = {rcBmpPart.top, rcBmpPart.top + c.top, rcBmpPart.bottom - c.bottom, rcBmpPart.bottom};
    // When the corners add up to more than rc or the bitmap part, the middle row or column has
    // inverted edges and is skipped as empty.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (hole && row == 1 && col == 1) continue;
            RECT d = {dx[col], dy[row], dx[col + 1], dy[row + 1]};
            RECT s = {sx[col], sy[row], sx[col + 1], sy[row + 1]};
            if (IsEmptyRect(d) || !Meets(d, rcPaint)) continue;
            BlitPart(hDC, d, src, s, bAlpha, uFade);
        }
    }
    SelectObject(src, old);
    DeleteDC(src);
}

TDrawInfo CRenderEngine::ParseDrawInfo(LPCTSTR pStrImage, LPCTSTR pStrModify) {
    TDrawInfo info;
    // sDrawString keeps the image string as given, without the modify string.
    info.sDrawString = pStrImage;
    ApplyDrawAttributes(info, pStrImage);
    ApplyDrawAttributes(info, pStrModify);
    return info;
}

bool CRenderEngine::DrawImage(HDC hDC, CPaintManagerUI* pManager, const RECT& rcItem, const RECT& rcPaint,
                              const TDrawInfo& info) {
    if (!pManager || info.sImageName.IsEmpty()) return false;
    const CDpiScale& scale = pManager->GetDpiScale();
    RECT dest = rcItem;
    // dest is an offset inside the item in layout units: it is scaled, moved to rcItem's origin
    // and cut at the item's right and bottom edges; without dest the image fills the item.
    if (info.bHasDest) {
        const RECT d = scale.Scale(info.rcDest);
        dest = {rcItem.left + d.left, rcItem.top + d.top, rcItem.left + d.right, rcItem.top + d.bottom};
        dest.right = std::min(dest.right, rcItem.right);
        dest.bottom = std::min(dest.bottom, rcItem.bottom);
    }
    const TImageInfo* image = nullptr;
    RECT source = {};
    if (info.bHasSource) {
        // GetImagePart fills source with the rect to draw from; without a source attribute the
        // whole image is used.
        image = pManager->GetImagePart(info.sImageName, info.sResType, info.rcSource, &source);
    } else {
        image = pManager->GetImageEx(info.sImageName, info.sResType);
        if (image) source = {0, 0, image->nX, image->nY};
    }
    if (!image || !image->hBitmap) return false;
    // The corners in the image's pixels, the same in the control: the image is at its scale.
    const double f = image->fScale;
    // The corners are scaled by fScale and rounded, so a corner of 4 in an image with fScale 1.5
    // becomes 6 pixels.
    const RECT corners = RoundRect(
        UiRectF{info.rcCorner.left * f, info.rcCorner.top * f, info.rcCorner.right * f, info.rcCorner.bottom * f});
    DrawImage(hDC, image->hBitmap, dest, rcPaint, source, corners, image->bAlpha, info.uFade, info.bHole);
    return true;
}

bool CRenderEngine::DrawImageString(HDC hDC, CPaintManagerUI* pManager, const RECT& rcItem, const RECT& rcPaint,
                                    LPCTSTR pStrImage, LPCTSTR pStrModify) {
    // A null or empty string draws nothing and reports false, as a missing image does.
    if (!pStrImage || !*pStrImage) return false;
    return DrawImage(hDC, pManager, rcItem, rcPaint, ParseDrawInfo(pStrImage, pStrModify));
}

void CRenderEngine::DrawColor(HDC hDC, const RECT& rc, DWORD color) {
    if ((color >> 24) == 0 || IsEmptyRect(rc) || !hDC) return;
    // The pixel is per thread, so threads that paint at the same time do not overwrite each
    // other's colour.
    static thread_local CColorPixel pixel;
    HDC src = pixel.Set(color);
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // The 1x1 source is stretched over rc and blended with its per-pixel alpha.
    AlphaBlend(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, src, 0, 0, 1, 1, bf);
}

void CRenderEngine::DrawLine(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor) {
    if (nSize <= 0) return;
    // Horizontal and vertical lines are filled as rects so their alpha blends; the ends are
    // ordered so a reversed line still fills, and the thickness grows down or to the right.
    if (rc.top == rc.bottom) {
        RECT r = {std::min(rc.left, rc.right), rc.top, std::max(rc.left, rc.right), rc.top + nSize};
        DrawColor(hDC, r, dwPenColor);
    } else if (rc.left == rc.right) {
        RECT r = {rc.left, std::min(rc.top, rc.bottom), rc.left + nSize, std::max(rc.top, rc.bottom)};
        DrawColor(hDC, r, dwPenColor);
    } else {
        // Other lines use a GDI pen, which drops the alpha. GetBValue reads bits 16..23, which
        // hold red in ARGB, so RGB receives red, green and blue in the right order.
        HPEN pen = CreatePen(PS_SOLID, nSize, RGB(GetBValue(dwPenColor), GetGValue(dwPenColor), GetRValue(dwPenColor)));
        HGDIOBJ old = SelectObject(hDC, pen);
        MoveToEx(hDC, rc.left, rc.top, nullptr);
        LineTo(hDC, rc.right, rc.bottom);
        SelectObject(hDC, old);
        DeleteObject(pen);
    }
}

void CRenderEngine::DrawRect(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor) {
    if (nSize <= 0 || IsEmptyRect(rc)) return;
    // The thickness is capped at the smaller side; the top and bottom bars span the full width and
    // the side bars fill only between them, so the corners are not blended twice.
    int n = std::min<int>(nSize, std::min(rc.right - rc.left, rc.bottom - rc.top));
    DrawColor(hDC, {rc.left, rc.top, rc.right, rc.top + n}, dwPenColor);
    DrawColor(hDC, {rc.left, rc.bottom - n, rc.right, rc.bottom}, dwPenColor);
    DrawColor(hDC, {rc.left, rc.top + n, rc.left + n, rc.bottom - n}, dwPenColor);
    DrawColor(hDC, {rc.right - n, rc.top + n, rc.right, rc.bottom - n}, dwPenColor);
}

void CRenderEngine::DrawRoundRect(HDC hDC, const RECT& rc, int width, int height, int nSize, DWORD dwPenColor) {
    if (nSize <= 0 || IsEmptyRect(rc)) return;
    // Drawn with a GDI pen and a null brush, so only the outline appears and the colour's alpha is
    // not used.
    HPEN pen = CreatePen(PS_SOLID, nSize, RGB(GetBValue(dwPenColor), GetGValue(dwPenColor), GetRValue(dwPenColor)));
    HGDIOBJ oldPen = SelectObject(hDC, pen);
    HGDIOBJ oldBrush = SelectObject(hDC, GetStockObject(NULL_BRUSH));
    RoundRect(hDC, rc.left, rc.top, rc.right, rc.bottom, width, height);
    SelectObject(hDC, oldBrush);
    SelectObject(hDC, oldPen);
    DeleteObject(pen);
}

void CRenderEngine::DrawText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCTSTR pstrText, DWORD dwTextColor,
                             int iFont, UINT uStyle) {
    if (!hDC || !pstrText) return;
    HFONT font = FontFor(pManager, iFont);
    // DT_CALCRECT only measures with the font selected, and returns before the colour and
    // emptiness checks.
    if (uStyle & DT_CALCRECT) {
        HGDIOBJ old = SelectObject(hDC, font);
        ::DrawTextW(hDC, pstrText, -1, &rc, uStyle);
        SelectObject(hDC, old);
        return;
    }
    if (!*pstrText || IsEmptyRect(rc) || (dwTextColor >> 24) == 0) return;
    // Layered windows need a correct alpha channel, which plain DrawTextW does not write, so their
    // text goes through the coverage path.
    if (pManager && pManager->IsLayered()) {
        DrawTextCoverage(hDC, rc, pstrText, dwTextColor, font, uStyle);
        return;
    }
    HGDIOBJ old = SelectObject(hDC, font);
    // The DC's mode and colour are saved and restored around the draw.
    int oldMode = SetBkMode(hDC, TRANSPARENT);
    COLORREF oldColor = SetTextColor(hDC, RGB(GetBValue(dwTextColor), GetGValue(dwTextColor), GetRValue(dwTextColor)));
    ::DrawTextW(hDC, pstrText, -1, &rc, uStyle);
    SetTextColor(hDC, oldColor);
    SetBkMode(hDC, oldMode);
    SelectObject(hDC, old);
}

SIZE CRenderEngine::GetTextSize(HDC hDC, CPaintManagerUI* pManager, LPCTSTR pstrText, int iFont, UINT uStyle) {
    SIZE size = {0, 0};
    if (!pstrText) return size;
    // Without a DC, the screen DC is borrowed and released after measuring.
    HDC dc = hDC ? hDC : GetDC(nullptr);
    RECT rc = {0, 0, 9999, 9999};
    if (!(uStyle & DT_WORDBREAK)) uStyle |= DT_SINGLELINE;
    DrawText(dc, pManager, rc, pstrText, 0, iFont,
             (uStyle & ~(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
    if (!hDC) ReleaseDC(nullptr, dc);
    size.cx = rc.right - rc.left;
    size.cy = rc.bottom - rc.top;
    return size;
}

}  // namespace DuiLib
