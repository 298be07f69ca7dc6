// CSelAreaUI: the control that paints the region frame over the whole window
// (layout tag "SelArea"): the almost invisible frame and the corner brackets of
// sel_outline.h, drawn into a buffer of its own and blended onto the window; the
// dashes run in windows of their own over it (CSelAreaWnd). A paint of part of
// the window draws only that part.
#pragma once

#include "ui/duilib.h"
#include "ui/render/memory_bitmap.h"

// What CSelAreaUI answers to GetInterface besides its base's names.
constexpr const wchar_t* kSelAreaInterface = L"SelArea";

class CSelAreaUI : public DuiLib::CControlUI {
public:
    CSelAreaUI() = default;

    LPCTSTR GetClass() const override { return L"SelArea"; }
    LPVOID GetInterface(LPCTSTR pstrName) override;
    void DoInit() override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    // The layout's dot becomes the whole window: the control paints all of it,
    // and a paint of any part of the window must reach it.
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;

    // Client coordinates; repaints where the outline was and where it goes.
    void SetSelRect(int left, int top, int right, int bottom);
    RECT GetSelRect() const { return m_rcSel; }
    // The marching dashes' switch, which CSelAreaWnd's border steps follow.
    void SetAnimate(bool on) { m_bAnimate = on; }
    bool IsAnimating() const { return m_bAnimate; }

private:
    RECT m_rcWindow = {0, 0, 0, 0};
    RECT m_rcSel = {0, 0, 0, 0};
    int m_nPaintWidth = 0;
    int m_nPaintHeight = 0;
    bool m_bAnimate = false;
    DuiLib::MemoryBitmap m_canvas;  // made on the first paint, kept between paints
};
