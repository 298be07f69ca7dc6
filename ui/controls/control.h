// CControlUI: the base of every control. A control has a name, text, a place
// in its parent's layout, colours, images and a border; the paint manager
// hands it input events (DoEvent) and asks it to paint (DoPaint).
//
// Painting order of DoPaint: background colour, background image, status image
// (buttons), text, border. A custom control overrides any of the Paint* steps or
// DoPaint itself; hDC is the window's double buffer, already holding what was
// painted below the control, and coordinates are the window's client pixels.
//
// Layout: a control placed by its parent takes its fixed size (width/height)
// when set, else the space the parent gives it; a float control sits at pos
// (relative to its parent's top-left) with the size pos gives. The layout's
// lengths are layout units (pixels at 96 DPI), drawn at the window's DPI: the
// layout works with the exact scaled lengths and rounds each control's edges,
// so every rectangle is its 96-DPI one scaled, within a pixel.
#pragma once

#include <windows.h>

#include "ui/base/delegate.h"
#include "ui/base/ui_defs.h"
#include "ui/base/ui_parse.h"
#include "ui/core/dpi_scale.h"

namespace DuiLib {

using FINDCONTROLPROC = CControlUI*(CALLBACK*)(CControlUI*, LPVOID);

class CControlUI {
public:
    CControlUI();
    virtual ~CControlUI();
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    // Identity. GetInterface answers the control's interface names following
    // inheritance (an Option answers "Option", "Button", "Label" and "Control").
    virtual CDuiString GetName() const { return m_sName; }
    virtual void SetName(LPCTSTR pstrName) { m_sName = pstrName; }
    virtual LPCTSTR GetClass() const { return L"ControlUI"; }
    virtual LPVOID GetInterface(LPCTSTR pstrName);
    virtual UINT GetControlFlags() const { return 0; }
    // Does what a click does (buttons send "click"); false when disabled or hidden.
    virtual bool Activate();

    virtual CPaintManagerUI* GetManager() const { return m_pManager; }
    virtual void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true);
    virtual CControlUI* GetParent() const { return m_pParent; }

    // Text.
    virtual CDuiString GetText() const { return m_sText; }
    virtual void SetText(LPCTSTR pstrText);

    // Colours and images.
    DWORD GetBkColor() const { return m_dwBackColor; }
    void SetBkColor(DWORD dwColor);
    LPCTSTR GetBkImage() const { return m_sBkImage; }
    void SetBkImage(LPCTSTR pStrImage);
    DWORD GetBorderColor() const { return m_dwBorderColor; }
    void SetBorderColor(DWORD dwColor);
    DWORD GetFocusBorderColor() const { return m_dwFocusBorderColor; }
    void SetFocusBorderColor(DWORD dwColor);
    // Pixels of the window, like the geometry below.
    int GetBorderSize() const { return Pixels(m_borderSize); }
    void SetBorderSize(int nSize);
    SIZE GetBorderRound() const { return PixelSize(m_borderRound); }
    void SetBorderRound(SIZE cxyRound);
    // Draws an image string relative to this control (see CRenderEngine::DrawImageString).
    bool DrawImage(HDC hDC, LPCTSTR pStrImage, LPCTSTR pStrModify = nullptr);
    // The same into a rectangle of the window's client pixels worked out by code
    // (the string's own dest is left aside).
    bool DrawImageAt(HDC hDC, LPCTSTR pStrImage, const RECT& rcDest);

    // Position. GetPos is the rectangle in the window's client pixels.
    virtual const RECT& GetPos() const { return m_rcItem; }
    virtual void SetPos(RECT rc, bool bNeedInvalidate = true);
    // Places the control at an exact rectangle (a layout's, with the fractions of
    // its scaled lengths): GetPos becomes it rounded, and a container lays its
    // children out from the exact one, so that fractions do not add up.
    void PlaceExact(const UiRectF& rc, bool bNeedInvalidate = false);
    // The exact rectangle GetPos was rounded from (GetPos itself when the
    // control was placed in whole pixels).
    UiRectF GetPosExact() const;
    virtual int GetWidth() const { return m_rcItem.right - m_rcItem.left; }
    virtual int GetHeight() const { return m_rcItem.bottom - m_rcItem.top; }
    virtual int GetX() const { return m_rcItem.left; }
    virtual int GetY() const { return m_rcItem.top; }

    // Sizes, offsets and paddings are given and handed out in the pixels of the
    // window the control is in and kept in layout units (pixels at 96 DPI), so
    // they follow the window to another DPI. A control in no window yet is at 96
    // DPI: what code gives it before it joins a window is in layout units, like
    // the layout's attributes.
    const CDpiScale& GetDpiScale() const;
    virtual RECT GetPadding() const { return PixelRect(m_padding); }
    virtual void SetPadding(RECT rcPadding);
    // For float controls: the offset from the parent's top-left.
    virtual SIZE GetFixedXY() const { return PixelSize(m_fixedXY); }
    virtual void SetFixedXY(SIZE szXY);
    virtual int GetFixedWidth() const { return Pixels(m_fixedSize.cx); }
    virtual void SetFixedWidth(int cx);
    virtual int GetFixedHeight() const { return Pixels(m_fixedSize.cy); }
    virtual void SetFixedHeight(int cy);
    virtual int GetMinWidth() const { return Pixels(m_minSize.cx); }
    virtual void SetMinWidth(int cx);
    virtual int GetMaxWidth() const { return Pixels(m_maxSize.cx); }
    virtual void SetMaxWidth(int cx);
    virtual int GetMinHeight() const { return Pixels(m_minSize.cy); }
    virtual void SetMinHeight(int cy);
    virtual int GetMaxHeight() const { return Pixels(m_maxSize.cy); }
    virtual void SetMaxHeight(int cy);
    // The same for layouts, in exact pixels.
    UiRectF GetPaddingExact() const { return ExactRect(m_padding); }
    UiSizeF GetFixedXYExact() const { return ExactSize(m_fixedXY); }
    UiSizeF GetFixedSizeExact() const { return ExactSize(m_fixedSize); }
    UiSizeF GetMinSizeExact() const { return ExactSize(m_minSize); }
    UiSizeF GetMaxSizeExact() const { return ExactSize(m_maxSize); }
    // The size the control wants inside szAvailable, in exact pixels; 0 in a
    // direction means "as much as given".
    virtual UiSizeF EstimateSize(UiSizeF szAvailable);
    virtual bool IsFloat() const { return m_bFloat; }
    virtual void SetFloat(bool bFloat = true);

    // Mouse pointer, tooltip, user data.
    virtual CDuiString GetToolTip() const { return m_sToolTip; }
    virtual void SetToolTip(LPCTSTR pstrText);
    // A system cursor id (IDC_HAND, ...) or 0 for the window's cursor.
    LPCTSTR GetCursor() const { return m_cursor; }
    void SetCursor(LPCTSTR cursorId) { m_cursor = cursorId; }
    const CDuiString& GetUserData() const { return m_sUserData; }
    void SetUserData(LPCTSTR pstrText) { m_sUserData = pstrText; }
    UINT_PTR GetTag() const { return m_pTag; }
    void SetTag(UINT_PTR pTag) { m_pTag = pTag; }

    // State.
    virtual bool IsVisible() const { return m_bVisible && m_bInternVisible; }
    virtual void SetVisible(bool bVisible = true);
    // Visibility given by the parent (a hidden container hides its children).
    virtual void SetInternVisible(bool bVisible = true);
    virtual bool IsEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(bool bEnable = true);
    virtual bool IsMouseEnabled() const { return m_bMouseEnabled; }
    virtual void SetMouseEnabled(bool bEnable = true);
    virtual bool IsKeyboardEnabled() const { return m_bKeyboardEnabled; }
    virtual void SetKeyboardEnabled(bool bEnable = true);
    virtual bool IsFocused() const { return m_bFocused; }
    virtual void SetFocus();

    // Search. FindControl visits this control (and children for containers)
    // and returns the first for which proc returns non-null.
    virtual CControlUI* FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags);

    // Repaint and relayout requests.
    void Invalidate();
    bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
    void NeedUpdate();
    void NeedParentUpdate();

    // Events. Event runs the OnEvent delegates, then DoEvent unless one said no.
    void Event(TEventUI& event);
    virtual void DoEvent(TEventUI& event);

    // Attributes from the layout; unknown names are ignored.
    virtual void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue);
    // Applies 'name="value" ...' (a Default or Style list).
    void ApplyAttributeList(LPCTSTR pstrList);

    // Painting.
    virtual void DoPaint(HDC hDC, const RECT& rcPaint);
    virtual void PaintBkColor(HDC hDC);
    virtual void PaintBkImage(HDC hDC);
    virtual void PaintStatusImage(HDC hDC);
    virtual void PaintText(HDC hDC);
    virtual void PaintBorder(HDC hDC);

    // A point (relative to the control) through which the background image is
    // drawn as a cross spanning the whole control: one band of the image's
    // height across, one of its width down.
    void SetBmpMidPos(POINT pt);
    void ClearBmpMidPos() {
        m_bHasMidPos = false;
        Invalidate();
    }

    // Called once when the control joins a window (Init runs DoInit, then OnInit).
    virtual void Init();
    virtual void DoInit() {}

    CEventSource OnInit;     // param: CControlUI*
    CEventSource OnDestroy;  // param: CControlUI*
    CEventSource OnEvent;    // param: TEventUI*
    CEventSource OnNotify;   // param: TNotifyUI*

protected:
    // Layout units to the window's pixels: exact, or rounded edge by edge.
    double Exact(double units) const { return GetDpiScale().Exact(units); }
    double Units(double pixels) const { return GetDpiScale().Units(pixels); }
    int Pixels(double units) const { return static_cast<int>(RoundPixel(Exact(units))); }
    SIZE PixelSize(const UiSizeF& units) const { return SIZE{Pixels(units.cx), Pixels(units.cy)}; }
    RECT PixelRect(const UiRectF& units) const {
        return RECT{Pixels(units.left), Pixels(units.top), Pixels(units.right), Pixels(units.bottom)};
    }
    UiSizeF ExactSize(const UiSizeF& units) const { return UiSizeF{Exact(units.cx), Exact(units.cy)}; }
    UiRectF ExactRect(const UiRectF& units) const {
        return UiRectF{Exact(units.left), Exact(units.top), Exact(units.right), Exact(units.bottom)};
    }
    UiSizeF UnitSize(SIZE pixels) const { return UiSizeF{Units(pixels.cx), Units(pixels.cy)}; }
    UiRectF UnitRect(const RECT& pixels) const {
        return UiRectF{Units(pixels.left), Units(pixels.top), Units(pixels.right), Units(pixels.bottom)};
    }
    // The geometry in layout units, as the layout's attributes give it.
    void SetPaddingUnits(const UiRectF& units);
    void SetFixedXYUnits(const UiSizeF& units);
    void SetFixedSizeUnits(const UiSizeF& units);
    void SetLimitUnits(double& limit, double units);
    void GeometryChanged();

    // With mouse="false" a control hands its mouse events to its parent; true
    // when it did (the caller then ignores the event).
    bool ForwardMouseWhenDisabled(TEventUI& event);
    // The paint step that draws the background image as a cross (SetBmpMidPos).
    void PaintBkImageCross(HDC hDC);

    CPaintManagerUI* m_pManager = nullptr;
    CControlUI* m_pParent = nullptr;
    CDuiString m_sName;
    CDuiString m_sText;
    CDuiString m_sToolTip;
    CDuiString m_sUserData;
    UINT_PTR m_pTag = 0;
    LPCTSTR m_cursor = nullptr;
    bool m_bUpdateNeeded = true;
    bool m_bVisible = true;
    bool m_bInternVisible = true;
    bool m_bEnabled = true;
    bool m_bMouseEnabled = true;
    bool m_bKeyboardEnabled = true;
    bool m_bFocused = false;
    bool m_bFloat = false;
    bool m_bHasMidPos = false;
    bool m_bInited = false;
    POINT m_ptMidPos = {0, 0};
    RECT m_rcItem = {0, 0, 0, 0};
    UiRectF m_rcExact;  // what m_rcItem was rounded from, when placed by PlaceExact
    RECT m_rcPaint = {0, 0, 0, 0};
    // Layout units.
    UiRectF m_padding;
    UiSizeF m_fixedXY;
    UiSizeF m_fixedSize;
    UiSizeF m_minSize;
    UiSizeF m_maxSize = {9999, 9999};
    double m_borderSize = 0;
    UiSizeF m_borderRound;
    DWORD m_dwBackColor = 0;
    DWORD m_dwBorderColor = 0;
    DWORD m_dwFocusBorderColor = 0;
    CDuiString m_sBkImage;
};

// Looks up a known cursor word ("hand", "arrow", "ibeam", ...) -> IDC_* or null.
LPCTSTR CursorFromName(LPCTSTR name);

}  // namespace DuiLib
