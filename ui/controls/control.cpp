/*
 * Implements the base control's behaviour: storing its properties, tracking its position and
 * state, routing its events and painting it. Setters keep lengths in layout units, converting
 * window pixels with the DPI scale. A setter that changes only looks calls Invalidate, which
 * repaints. One that changes geometry calls NeedParentUpdate or GeometryChanged, which asks for a
 * new layout. m_pManager and m_pParent, set by SetManager, are what every repaint, focus change
 * and relayout request goes through; without a manager these requests do nothing beyond setting
 * flags. DoPaint fills m_rcPaint, and the Paint* steps and DrawImage then use it as their clip.
 */
#include "ui/controls/control.h"

#include <cwchar>

#include "ui/core/paint_manager.h"
#include "ui/render/render_engine.h"

namespace DuiLib {

// The match ignores case, so "Hand" and "HAND" both give IDC_HAND. A null or unknown word gives
// null, which DoEvent later shows as the arrow. "size" and "sizeall" give the same id.
LPCTSTR CursorFromName(LPCTSTR name) {
    if (!name) return nullptr;
    struct Entry {
        LPCTSTR word;
        LPCTSTR id;
    };
    static const Entry kCursors[] = {
        {L"arrow", IDC_ARROW},   {L"ibeam", IDC_IBEAM},       {L"wait", IDC_WAIT},
        {L"cross", IDC_CROSS},   {L"uparrow", IDC_UPARROW},   {L"size", IDC_SIZEALL},
        {L"icon", IDC_ICON},     {L"sizenwse", IDC_SIZENWSE}, {L"sizenesw", IDC_SIZENESW},
        {L"sizewe", IDC_SIZEWE}, {L"sizens", IDC_SIZENS},     {L"sizeall", IDC_SIZEALL},
        {L"no", IDC_NO},         {L"hand", IDC_HAND},
    };
    for (const Entry& e : kCursors)
        if (_wcsicmp(name, e.word) == 0) return e.id;
    return nullptr;
}

CControlUI::CControlUI() = default;

// This runs in the base destructor, so by the time OnDestroy sees the pointer, the derived parts
// of the control are already destroyed.
CControlUI::~CControlUI() {
    if (OnDestroy) OnDestroy(this);
    if (m_pManager) m_pManager->ReapObjects(this);
}

LPVOID CControlUI::GetInterface(LPCTSTR pstrName) { return _wcsicmp(pstrName, L"Control") == 0 ? this : nullptr; }

bool CControlUI::Activate() { return IsVisible() && IsEnabled(); }

// Init runs only when bInit is set and either the control has a parent or it is the manager's
// root. A parentless control that is not the root keeps its pointers but stays uninitialised.
void CControlUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
    m_pManager = pManager;
    m_pParent = pParent;
    if (bInit && m_pParent)
        Init();
    else if (bInit && pManager && pManager->GetRoot() == this)
        Init();
}

void CControlUI::SetText(LPCTSTR pstrText) {
    // Skips the repaint when the text is unchanged. The border setters below have no such check
    // and always repaint.
    if (m_sText == pstrText) return;
    m_sText = pstrText;
    Invalidate();
}

void CControlUI::SetBkColor(DWORD dwColor) {
    if (m_dwBackColor == dwColor) return;
    m_dwBackColor = dwColor;
    Invalidate();
}

void CControlUI::SetBkImage(LPCTSTR pStrImage) {
    if (m_sBkImage == pStrImage) return;
    m_sBkImage = pStrImage;
    Invalidate();
}

void CControlUI::SetBorderColor(DWORD dwColor) {
    m_dwBorderColor = dwColor;
    Invalidate();
}

void CControlUI::SetFocusBorderColor(DWORD dwColor) {
    m_dwFocusBorderColor = dwColor;
    Invalidate();
}

void CControlUI::SetBorderSize(int nSize) {
    // The value arrives in window pixels and is kept in units. At twice 96 DPI, 4 pixels are
    // stored as 2 units, and GetBorderSize gives 4 back.
    m_borderSize = Units(nSize);
    Invalidate();
}

void CControlUI::SetBorderRound(SIZE cxyRound) {
    m_borderRound = UnitSize(cxyRound);
    Invalidate();
}

bool CControlUI::DrawImage(HDC hDC, LPCTSTR pStrImage, LPCTSTR pStrModify) {
    return CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, m_rcPaint, pStrImage, pStrModify);
}

bool CControlUI::DrawImageAt(HDC hDC, LPCTSTR pStrImage, const RECT& rcDest) {
    // A null or empty string returns false without parsing. Clearing bHasDest makes rcDest the
    // destination. m_rcPaint from the last DoPaint still clips the drawing.
    if (!pStrImage || !*pStrImage) return false;
    TDrawInfo info = CRenderEngine::ParseDrawInfo(pStrImage);
    info.bHasDest = false;
    return CRenderEngine::DrawImage(hDC, m_pManager, rcDest, m_rcPaint, info);
}

const CDpiScale& CControlUI::GetDpiScale() const {
    // Without a manager, this default scale is the one the header's 96-DPI rule relies on. It is
    // static so the returned reference stays valid.
    static const CDpiScale kLayoutScale;
    return m_pManager ? m_pManager->GetDpiScale() : kLayoutScale;
}

void CControlUI::SetPos(RECT rc, bool bNeedInvalidate) {
    // An inverted rectangle collapses to zero size at its left or top: {10,10,5,20} becomes
    // {10,10,10,20}.
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    RECT old = m_rcItem;
    m_rcItem = rc;
    // Clearing m_bUpdateNeeded marks the control as laid out.
    m_bUpdateNeeded = false;
    if (!bNeedInvalidate || !m_pManager) return;
    // When the rectangle is unchanged, only the control itself is repainted, through Invalidate's
    // parent clipping. When it moved, the union of the old and new rectangles is repainted, so the
    // area it left is cleared too.
    if (EqualRect(&old, &rc)) {
        Invalidate();
        return;
    }
    RECT both;
    UnionRect(&both, &old, &rc);
    m_pManager->Invalidate(both);
}

void CControlUI::PlaceExact(const UiRectF& rc, bool bNeedInvalidate) {
    // m_rcExact is stored before the virtual SetPos runs, so an override such as a container's
    // sees matching exact bounds through GetPosExact.
    m_rcExact = rc;
    SetPos(RoundRect(rc), bNeedInvalidate);
}

UiRectF CControlUI::GetPosExact() const {
    const RECT rounded = RoundRect(m_rcExact);
    // If a later plain SetPos moved the control away from the rounded exact rectangle, the
    // whole-pixel one is returned. For example, exact left 10.4 rounds to 10; after SetPos to left
    // 12, the result has 12.0.
    return EqualRect(&m_rcItem, &rounded) ? m_rcExact : ToRectF(m_rcItem);
}

// A float control lays itself out again; any other one asks its parent.
void CControlUI::GeometryChanged() {
    if (!m_bFloat)
        NeedParentUpdate();
    else
        NeedUpdate();
}

void CControlUI::SetPadding(RECT rcPadding) { SetPaddingUnits(UnitRect(rcPadding)); }
void CControlUI::SetPaddingUnits(const UiRectF& units) {
    m_padding = units;
    NeedParentUpdate();
}

void CControlUI::SetFixedXY(SIZE szXY) { SetFixedXYUnits(UnitSize(szXY)); }
void CControlUI::SetFixedXYUnits(const UiSizeF& units) {
    m_fixedXY = units;
    GeometryChanged();
}

void CControlUI::SetFixedWidth(int cx) {
    // A negative width is ignored. Zero is kept and means "as much as given" in EstimateSize.
    if (cx >= 0) SetFixedSizeUnits(UiSizeF{Units(cx), m_fixedSize.cy});
}
void CControlUI::SetFixedHeight(int cy) {
    if (cy >= 0) SetFixedSizeUnits(UiSizeF{m_fixedSize.cx, Units(cy)});
}
void CControlUI::SetFixedSizeUnits(const UiSizeF& units) {
    m_fixedSize = units;
    GeometryChanged();
}

void CControlUI::SetMinWidth(int cx) {
    if (cx >= 0) SetLimitUnits(m_minSize.cx, Units(cx));
}
void CControlUI::SetMaxWidth(int cx) {
    if (cx >= 0) SetLimitUnits(m_maxSize.cx, Units(cx));
}
void CControlUI::SetMinHeight(int cy) {
    if (cy >= 0) SetLimitUnits(m_minSize.cy, Units(cy));
}
void CControlUI::SetMaxHeight(int cy) {
    if (cy >= 0) SetLimitUnits(m_maxSize.cy, Units(cy));
}
// limit refers to one field of m_minSize or m_maxSize, so this writes that field directly.
void CControlUI::SetLimitUnits(double& limit, double units) {
    limit = units;
    NeedParentUpdate();
}

// The available size is ignored; the control asks for its fixed size in exact pixels, with 0
// meaning fill.
UiSizeF CControlUI::EstimateSize(UiSizeF) { return ExactSize(m_fixedSize); }

void CControlUI::SetFloat(bool bFloat) {
    if (m_bFloat == bFloat) return;
    m_bFloat = bFloat;
    NeedParentUpdate();
}

void CControlUI::SetToolTip(LPCTSTR pstrText) {
    CDuiString text(pstrText);
    // "a<n>b" is shown as two lines.
    text.Replace(L"<n>", L"\r\n");
    m_sToolTip = text;
}

void CControlUI::SetVisible(bool bVisible) {
    if (m_bVisible == bVisible) return;
    // The effective visibility is read before the change because it also depends on
    // m_bInternVisible. While a parent hides the control, toggling m_bVisible changes nothing on
    // screen and asks for no relayout.
    bool wasVisible = IsVisible();
    m_bVisible = bVisible;
    if (m_bFocused && !bVisible && m_pManager) m_pManager->SetFocus(nullptr, false);
    if (IsVisible() != wasVisible) NeedParentUpdate();
}

void CControlUI::SetInternVisible(bool bVisible) {
    // There is no equality check and no relayout here; the only side effect is dropping focus when
    // hidden.
    m_bInternVisible = bVisible;
    if (!bVisible && m_bFocused && m_pManager) m_pManager->SetFocus(nullptr, false);
}

void CControlUI::SetEnabled(bool bEnable) {
    if (m_bEnabled == bEnable) return;
    m_bEnabled = bEnable;
    if (!bEnable && m_bFocused && m_pManager) m_pManager->SetFocus(nullptr, false);
    Invalidate();
}

void CControlUI::SetMouseEnabled(bool bEnable) { m_bMouseEnabled = bEnable; }
void CControlUI::SetKeyboardEnabled(bool bEnable) { m_bKeyboardEnabled = bEnable; }

void CControlUI::SetFocus() {
    if (m_pManager) m_pManager->SetFocus(this, false);
}

CControlUI* CControlUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
    if ((uFlags & UIFIND_VISIBLE) && !IsVisible()) return nullptr;
    if ((uFlags & UIFIND_ENABLED) && !IsEnabled()) return nullptr;
    // With UIFIND_HITTEST, pData must point to a POINT in client pixels. A mouse-disabled control
    // is never hit.
    if ((uFlags & UIFIND_HITTEST) && (!m_bMouseEnabled || !PtInRect(&m_rcItem, *static_cast<LPPOINT>(pData))))
        return nullptr;
    return Proc(this, pData);
}

void CControlUI::Invalidate() {
    if (!IsVisible() || !m_pManager) return;
    RECT rc = m_rcItem;
    // Only the part inside the visible area of every parent needs painting.
    for (CControlUI* parent = m_pParent; parent; parent = parent->GetParent()) {
        RECT clip;
        // If the rectangle falls wholly outside any ancestor, for instance when scrolled out of
        // view, nothing is invalidated.
        if (!IntersectRect(&clip, &rc, &parent->GetPos())) return;
        rc = clip;
    }
    m_pManager->Invalidate(rc);
}

void CControlUI::NeedUpdate() {
    // A hidden control neither sets the flag nor repaints, but the manager is still notified.
    if (!IsVisible()) return;
    m_bUpdateNeeded = true;
    Invalidate();
    if (m_pManager) m_pManager->NeedUpdate();
}

void CControlUI::NeedParentUpdate() {
    // A control with no parent asks for its own relayout. The manager is told in both cases.
    if (m_pParent) {
        m_pParent->NeedUpdate();
        m_pParent->Invalidate();
    } else {
        NeedUpdate();
    }
    if (m_pManager) m_pManager->NeedUpdate();
}

void CControlUI::Event(TEventUI& event) {
    // DoEvent is skipped only when OnEvent has handlers and one of them returns false.
    if (OnEvent && !OnEvent(&event)) return;
    DoEvent(event);
}

void CControlUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_SETCURSOR) {
        ::SetCursor(LoadCursorW(nullptr, m_cursor ? m_cursor : IDC_ARROW));
        return;
    }
    if (event.Type == UIEVENT_SETFOCUS) {
        // The focus flag drives PaintBorder's choice of the focus colour, so each change repaints.
        m_bFocused = true;
        Invalidate();
        return;
    }
    if (event.Type == UIEVENT_KILLFOCUS) {
        m_bFocused = false;
        Invalidate();
        return;
    }
    // Unhandled wheel and menu events go up to the parent (a scrolling container).
    if ((event.Type == UIEVENT_SCROLLWHEEL || event.Type == UIEVENT_CONTEXTMENU) && m_pParent) {
        // The event goes to the parent's DoEvent, not its Event, so the parent's OnEvent handlers
        // do not see it.
        m_pParent->DoEvent(event);
    }
}

bool CControlUI::ForwardMouseWhenDisabled(TEventUI& event) {
    // Only events strictly between the mouse markers are forwarded. It returns true even with no
    // parent, so the caller drops the event.
    if (IsMouseEnabled() || event.Type <= UIEVENT__MOUSEBEGIN || event.Type >= UIEVENT__MOUSEEND) return false;
    if (m_pParent) m_pParent->DoEvent(event);
    return true;
}

void CControlUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    // Lengths of the layout are in layout units, kept as they are.
    if (name == L"pos") {
        RECT rc = ParseRect(pstrValue);
        m_fixedXY = {static_cast<double>(rc.left), static_cast<double>(rc.top)};
        m_fixedSize = {static_cast<double>(rc.right - rc.left), static_cast<double>(rc.bottom - rc.top)};
        NeedParentUpdate();
    } else if (name == L"padding")
        SetPaddingUnits(ToRectF(ParseRect(pstrValue)));
    else if (name == L"bkcolor" || name == L"bkcolor1")
        SetBkColor(ParseColor(pstrValue));
    else if (name == L"bordercolor")
        SetBorderColor(ParseColor(pstrValue));
    else if (name == L"focusbordercolor")
        SetFocusBorderColor(ParseColor(pstrValue));
    else if (name == L"bordersize") {
        // The parsed number is stored as units as it stands, unlike SetBorderSize, which converts
        // pixels.
        m_borderSize = ParseInt(pstrValue);
        Invalidate();
    } else if (name == L"borderround") {
        SIZE round = ParseSize(pstrValue);
        m_borderRound = {static_cast<double>(round.cx), static_cast<double>(round.cy)};
        Invalidate();
    } else if (name == L"bkimage")
        SetBkImage(pstrValue);
    else if (name == L"width" && ParseInt(pstrValue) >= 0)
        SetFixedSizeUnits(UiSizeF{static_cast<double>(ParseInt(pstrValue)), m_fixedSize.cy});
    else if (name == L"height" && ParseInt(pstrValue) >= 0)
        SetFixedSizeUnits(UiSizeF{m_fixedSize.cx, static_cast<double>(ParseInt(pstrValue))});
    else if (name == L"minwidth" && ParseInt(pstrValue) >= 0)
        SetLimitUnits(m_minSize.cx, ParseInt(pstrValue));
    else if (name == L"minheight" && ParseInt(pstrValue) >= 0)
        SetLimitUnits(m_minSize.cy, ParseInt(pstrValue));
    else if (name == L"maxwidth" && ParseInt(pstrValue) >= 0)
        SetLimitUnits(m_maxSize.cx, ParseInt(pstrValue));
    else if (name == L"maxheight" && ParseInt(pstrValue) >= 0)
        SetLimitUnits(m_maxSize.cy, ParseInt(pstrValue));
    else if (name == L"name")
        SetName(pstrValue);
    else if (name == L"text")
        SetText(pstrValue);
    else if (name == L"tooltip")
        SetToolTip(pstrValue);
    else if (name == L"userdata")
        SetUserData(pstrValue);
    else if (name == L"enabled")
        SetEnabled(ParseBool(pstrValue));
    else if (name == L"mouse")
        SetMouseEnabled(ParseBool(pstrValue));
    else if (name == L"keyboard")
        SetKeyboardEnabled(ParseBool(pstrValue));
    else if (name == L"visible")
        SetVisible(ParseBool(pstrValue));
    else if (name == L"float")
        SetFloat(ParseBool(pstrValue));
    else if (name == L"cursor")
        SetCursor(CursorFromName(pstrValue));
    else if (name == L"style" && m_pManager)
        ApplyAttributeList(m_pManager->GetStyle(pstrValue));
}

void CControlUI::ApplyAttributeList(LPCTSTR pstrList) {
    // Pairs are applied in list order, so a later pair with the same name overrides an earlier
    // one.
    for (auto& attr : ParseAttributeList(pstrList)) SetAttribute(attr.first, attr.second);
}

void CControlUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    // m_rcPaint becomes the overlap of the dirty area and the control. Every later Paint step and
    // DrawImage clips to it; with no overlap, nothing is painted.
    if (!IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem)) return;
    PaintBkColor(hDC);
    PaintBkImage(hDC);
    PaintStatusImage(hDC);
    PaintText(hDC);
    PaintBorder(hDC);
}

void CControlUI::PaintBkColor(HDC hDC) {
    // A colour of 0 means no background.
    if (m_dwBackColor != 0) CRenderEngine::DrawColor(hDC, m_rcPaint, m_dwBackColor);
}

void CControlUI::PaintBkImage(HDC hDC) {
    if (m_sBkImage.IsEmpty()) return;
    if (m_bHasMidPos) {
        PaintBkImageCross(hDC);
        return;
    }
    DrawImage(hDC, m_sBkImage);
}

void CControlUI::PaintStatusImage(HDC) {}
void CControlUI::PaintText(HDC) {}

void CControlUI::PaintBorder(HDC hDC) {
    // The focus colour is used only when the control is focused and that colour is non-zero.
    DWORD color = (m_bFocused && m_dwFocusBorderColor) ? m_dwFocusBorderColor : m_dwBorderColor;
    const int size = GetBorderSize();
    if (size <= 0 || color == 0) return;
    const SIZE round = GetBorderRound();
    if (round.cx > 0 || round.cy > 0)
        CRenderEngine::DrawRoundRect(hDC, m_rcItem, round.cx, round.cy, size, color);
    else
        CRenderEngine::DrawRect(hDC, m_rcItem, size, color);
}

void CControlUI::SetBmpMidPos(POINT pt) {
    m_ptMidPos = pt;
    m_bHasMidPos = true;
    Invalidate();
}

void CControlUI::PaintBkImageCross(HDC hDC) {
    TDrawInfo info = CRenderEngine::ParseDrawInfo(m_sBkImage);
    RECT source = {};
    const TImageInfo* image = nullptr;
    if (m_pManager && info.bHasSource)
        image = m_pManager->GetImagePart(info.sImageName, info.sResType, info.rcSource, &source);
    else if (m_pManager)
        image = m_pManager->GetImageEx(info.sImageName, info.sResType);
    // Without a source part, the whole image is used.
    if (image && !info.bHasSource) source = {0, 0, image->nX, image->nY};
    int x = m_rcItem.left + m_ptMidPos.x, y = m_rcItem.top + m_ptMidPos.y;
    // With no image, a one-unit line scaled to the DPI is drawn each way, in the border colour or
    // opaque black.
    if (!image) {
        DWORD color = m_dwBorderColor ? m_dwBorderColor : 0xFF000000;
        const int line = GetDpiScale().Scale(1);
        CRenderEngine::DrawColor(hDC, {m_rcItem.left, y, m_rcItem.right, y + line}, color);
        CRenderEngine::DrawColor(hDC, {x, m_rcItem.top, x + line, m_rcItem.bottom}, color);
        return;
    }
    int w = source.right - source.left, h = source.bottom - source.top;
    RECT none = {0, 0, 0, 0};
    // Each band is centred on the point. With a 20x8 source and the point at (50,30) in a control
    // at the origin, the across band runs y 26..34 at full width, and the down band runs x 40..60
    // at full height.
    RECT across = {m_rcItem.left, y - h / 2, m_rcItem.right, y - h / 2 + h};
    RECT down = {x - w / 2, m_rcItem.top, x - w / 2 + w, m_rcItem.bottom};
    CRenderEngine::DrawImage(hDC, image->hBitmap, across, m_rcPaint, source, none, image->bAlpha, info.uFade);
    CRenderEngine::DrawImage(hDC, image->hBitmap, down, m_rcPaint, source, none, image->bAlpha, info.uFade);
}

void CControlUI::Init() {
    if (m_bInited) return;  // a control joins a window once, however often it is re-parented
    m_bInited = true;
    // DoInit runs before OnInit, so handlers see the control already set up.
    DoInit();
    if (OnInit) OnInit(this);
}

}  // namespace DuiLib
