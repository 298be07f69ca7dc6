/*
 * Copies a desktop rectangle into a bottom-up DIB, either its own one (Grab, then Bits) or one
 * that a caller supplies through a DC (GrabInto). Each grab first refreshes the cached pieces of
 * the area that lie on monitors. That list is rebuilt only when the virtual desktop's bounds
 * change or the list is empty, and the pieces no monitor covers are derived from it at the same
 * time. The grab then blackens those uncovered pieces, BitBlts each monitor piece from the screen
 * DC, optionally draws the pointer and flushes GDI. monitors_ holds desktop coordinates and
 * uncovered_ holds area coordinates, so only the copy offsets by the area's origin.
 */
#include "devices/screen/screen_grabber.h"

#include "devices/screen/cursor_overlay.h"

namespace {

// The bounding box of all monitors in desktop coordinates; a change in it is what makes
// RefreshMonitors enumerate again.
RECT VirtualDesktop() {
    int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

struct MonitorCollect {
    RECT area;
    std::vector<RECT>* parts;
};

// EnumDisplayMonitors hands each monitor's rectangle in desktop coordinates; returning TRUE keeps
// the enumeration going over every monitor.
BOOL CALLBACK CollectMonitorPart(HMONITOR, HDC, LPRECT monitor, LPARAM data) {
    auto* collect = reinterpret_cast<MonitorCollect*>(data);
    RECT part;
    if (IntersectRect(&part, monitor, &collect->area)) collect->parts->push_back(part);
    return TRUE;
}

}  // namespace

CScreenGrabber::CScreenGrabber(const RECT& area)
    : area_(area), width_(area.right - area.left), height_(area.bottom - area.top) {}

// The bitmap that was first in the DC is put back before the DC goes, so that the DIB can then be
// deleted.
CScreenGrabber::~CScreenGrabber() {
    if (memory_dc_) {
        SelectObject(memory_dc_, old_bitmap_);
        DeleteDC(memory_dc_);
    }
    if (dib_) DeleteObject(dib_);
}

bool CScreenGrabber::EnsureDib() {
    // The DIB is made on the first Grab and reused by every later one.
    if (dib_) return true;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = height_;  // bottom-up, as the frames go out
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dib_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    memory_dc_ = CreateCompatibleDC(nullptr);
    if (!dib_ || !memory_dc_) return false;
    old_bitmap_ = SelectObject(memory_dc_, dib_);
    bits_ = static_cast<BYTE*>(bits);
    return true;
}

// Monitors change rarely; the desktop's bounds tell when to look again.
void CScreenGrabber::RefreshMonitors() {
    RECT desktop = VirtualDesktop();
    // An empty list forces enumeration again, so an area that touches no monitor enumerates on
    // every grab.
    if (EqualRect(&desktop, &desktop_) && !monitors_.empty()) return;
    desktop_ = desktop;
    monitors_.clear();
    MonitorCollect collect{area_, &monitors_};
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitorPart, reinterpret_cast<LPARAM>(&collect));
    FindUncovered();
}

// The area less every monitor part: what no copy from the screen writes.
void CScreenGrabber::FindUncovered() {
    uncovered_.clear();
    // The region starts as the whole area in area coordinates. An area from (-1920,0) to
    // (1920,1080) over one monitor at (0,0)-(1920,1080) turns that monitor into
    // (1920,0)-(3840,1080), which leaves (0,0)-(1920,1080) uncovered.
    HRGN rest = CreateRectRgn(0, 0, width_, height_);
    for (const RECT& part : monitors_) {
        HRGN monitor = CreateRectRgn(part.left - area_.left, part.top - area_.top, part.right - area_.left,
                                     part.bottom - area_.top);
        CombineRgn(rest, rest, monitor, RGN_DIFF);
        DeleteObject(monitor);
    }
    // The first call only asks for the size. The second fills an RGNDATA header followed by nCount
    // rectangles, which are copied out.
    const DWORD bytes = GetRegionData(rest, 0, nullptr);
    std::vector<BYTE> data(bytes);
    if (bytes && GetRegionData(rest, bytes, reinterpret_cast<RGNDATA*>(data.data()))) {
        const auto* region = reinterpret_cast<const RGNDATA*>(data.data());
        const auto* rects = reinterpret_cast<const RECT*>(region->Buffer);
        uncovered_.assign(rects, rects + region->rdh.nCount);
    }
    DeleteObject(rest);
}

// Grab writes into the grabber's own DIB, whose bits Bits then returns.
bool CScreenGrabber::Grab(bool draw_mouse) {
    if (!EnsureDib()) return false;
    GrabInto(memory_dc_, draw_mouse);
    return true;
}

void CScreenGrabber::GrabInto(HDC dc, bool draw_mouse) {
    RefreshMonitors();
    // Black where no monitor is, also over a pointer drawn there last time.
    for (const RECT& part : uncovered_)
        PatBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, BLACKNESS);
    // The screen DC spans the virtual desktop, so each source rectangle is used in desktop
    // coordinates as it stands, while the destination is moved by the area's origin.
    HDC screen = GetDC(nullptr);
    if (screen) {
        for (const RECT& part : monitors_) {
            BitBlt(dc, part.left - area_.left, part.top - area_.top, part.right - part.left, part.bottom - part.top,
                   screen, part.left, part.top, SRCCOPY | CAPTUREBLT);
        }
        ReleaseDC(nullptr, screen);
    }
    // The pointer is drawn last, over the copied pixels, and is given the area's origin.
    if (draw_mouse) DrawCursorOnto(dc, {area_.left, area_.top});
    GdiFlush();  // the bits are read straight from memory next
}
