#include "device/window/SimulatorWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace device {
namespace {

// Room left for the window manager's frame and panels.
constexpr int kDecoration = 48;
constexpr double kLargestScale = 2.0;

bool initVideo(std::string& problem) {
    // Without a display SDL falls back to drivers that show nothing, and it
    // tries Wayland before X11 (warning when there is none). SDL_VIDEODRIVER,
    // when set, decides.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("WAYLAND_DISPLAY")) {
        if (!std::getenv("DISPLAY")) {
            problem = "cannot open a window: no display is available (DISPLAY is not set)";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    // Frames are drawn on the CPU: SDL would otherwise show them through an
    // OpenGL texture, loading a GL driver (a software one and its threads
    // where there is no GPU) for what is a copy of pixels.
    // SDL_FRAMEBUFFER_ACCELERATION in the environment still decides when set.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        problem = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    return true;
}

enum class Half { Whole, Left, Right };

Half requestedHalf() {
    const char* half = std::getenv("ORRERY_WINDOW_HALF");
    if (!half) return Half::Whole;
    if (std::string_view(half) == "left") return Half::Left;
    if (std::string_view(half) == "right") return Half::Right;
    return Half::Whole;
}

// Where the window may go: the display's usable area, or the half asked for.
SDL_Rect area() {
    SDL_Rect bounds{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &bounds);
    Half half = requestedHalf();
    if (half != Half::Whole) {
        bounds.w /= 2;
        if (half == Half::Right) bounds.x += bounds.w;
    }
    return bounds;
}

// The largest size of the frame's proportions within the area.
void fitInto(const SDL_Rect& area, int& width, int& height) {
    double shrink = std::min({1.0, double(area.w - kDecoration) / width, double(area.h - kDecoration) / height});
    if (shrink <= 0) return;
    width = std::max(1, int(std::floor(width * shrink)));
    height = std::max(1, int(std::floor(height * shrink)));
}

}  // namespace

bool copyFrameIntoTexture(SDL_Texture* texture, const ui::Image& frame) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    for (int y = 0; y < frame.pixelHeight(); ++y)
        std::memcpy(static_cast<std::uint8_t*>(pixels) + std::size_t(y) * std::size_t(pitch),
                    frame.data() + std::size_t(y) * frame.stride(), std::size_t(frame.pixelWidth()) * 4);
    SDL_UnlockTexture(texture);
    return true;
}

double SimulatorWindow::scaleThatFits(ui::Size points) {
    std::string problem;
    if (!initVideo(problem)) return 1.0;
    SDL_Rect bounds = area();
    double scale = std::min({kLargestScale, (bounds.w - kDecoration) / points.width,
                             (bounds.h - kDecoration) / points.height});
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Whole quarter steps keep the frame's pixels crisp.
    return std::max(0.5, std::floor(scale * 4) / 4);
}

std::unique_ptr<SimulatorWindow> SimulatorWindow::open(const std::string& title, int pixelWidth, int pixelHeight,
                                                       std::string& problem) {
    if (!initVideo(problem)) return nullptr;
    SDL_Rect bounds = area();
    int width = pixelWidth, height = pixelHeight;
    fitInto(bounds, width, height);
    int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED;
    if (requestedHalf() != Half::Whole) {
        x = bounds.x + std::max(0, (bounds.w - width) / 2);
        y = bounds.y + std::max(0, (bounds.h - height) / 2);
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        problem = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    // The software renderer scales the frame into the window's own surface.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        problem = std::string("cannot draw into the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    auto opened = std::unique_ptr<SimulatorWindow>(new SimulatorWindow(window, renderer));
    opened->title_ = title;
    return opened;
}

SimulatorWindow::~SimulatorWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

double displayRefreshInterval(SDL_Window* window) {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 0;
    return 1.0 / mode.refresh_rate;
}

int SimulatorWindow::eventDescriptor() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) return ConnectionNumber(info.info.x11.display);
#endif
    return -1;
}

void SimulatorWindow::setTitle(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    SDL_SetWindowTitle(window_, title.c_str());
}

bool SimulatorWindow::ensureTexture(int width, int height) {
    if (texture_ && width == width_ && height == height_) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    if (width_ != 0) {
        // A rotation: the window takes the new proportions at about its present size.
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        double zoom = double(std::max(w, h)) / std::max(width, height);
        int newWidth = int(std::lround(width * zoom)), newHeight = int(std::lround(height * zoom));
        fitInto(area(), newWidth, newHeight);
        SDL_SetWindowSize(window_, newWidth, newHeight);
    }
    // Drawing and mouse positions in frame pixels, whatever the window's size.
    SDL_RenderSetLogicalSize(renderer_, width, height);
    // The frame's pixels with their alpha ignored (premultiplied, they are
    // the picture over black): copied, never blended, so a box copied over the
    // last frame does not show it through, and copied as they are into a
    // window of the same format.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    shown_.forget();
    width_ = width;
    height_ = height;
    return texture_ != nullptr;
}

bool SimulatorWindow::present(const ui::Image& frame, const std::vector<render::PixelBox>& damage) {
    if (!ensureTexture(frame.pixelWidth(), frame.pixelHeight())) return false;
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    // Scaled into the window, a box's edges would be filtered against what
    // lies outside it: then the whole frame is copied.
    if (outputWidth != frame.pixelWidth() || outputHeight != frame.pixelHeight()) shown_.forget();
    const std::vector<render::PixelBox> boxes = shown_.boxesToCopy(frame, damage);
    if (boxes.empty()) return true;
    const bool whole = boxes.size() == 1 && boxes[0] == render::PixelBox{0, 0, frame.pixelWidth(), frame.pixelHeight()};
    if (whole) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    for (const auto& box : boxes) {
        const SDL_Rect rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
        const std::uint8_t* pixels = frame.data() + std::size_t(box.y0) * frame.stride() + std::size_t(box.x0) * 4;
        if (SDL_UpdateTexture(texture_, &rect, pixels, frame.stride()) != 0) {
            shown_.forget();  // what the window shows is no longer known
            return false;
        }
        SDL_RenderCopy(renderer_, texture_, &rect, &rect);
    }
    SDL_RenderPresent(renderer_);
    return true;
}

}  // namespace device
