// A dock-sized strip of icon views (image + label) arranged with the
// perspective transforms of a carousel, for measuring whole frames.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <string>
#include <vector>

namespace render_bench {

enum class Arrangement { cylinder, coverFlow };

inline ui::Image::Ptr iconArtwork(int index) {
    return ui::Image::draw({60, 60}, 2.0, [index](cairo_t* cr) {
        double hue = index * 0.13;
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, 60);
        cairo_pattern_add_color_stop_rgb(gradient, 0, std::fmod(hue, 1.0), 0.6, 1 - std::fmod(hue, 1.0));
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0.1, 0.2, 0.4);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 47, 13, 13, -M_PI / 2, 0);
        cairo_arc(cr, 47, 47, 13, 0, M_PI / 2);
        cairo_arc(cr, 13, 47, 13, M_PI / 2, M_PI);
        cairo_arc(cr, 13, 13, 13, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_set_source(cr, gradient);
        cairo_fill(cr);
        cairo_pattern_destroy(gradient);
    });
}

// An icon view like the home screen's: 60 x 74 points, artwork above a label.
inline ui::View::Ptr iconView(int index) {
    auto icon = ui::View::make({0, 0, 60, 74});
    auto art = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 60, 60});
    art->setImage(iconArtwork(index));
    icon->addSubview(art);
    auto label = ui::Label::make({-5, 61, 70, 13});
    label->setText("App " + std::to_string(index + 1));
    label->setFontSize(11);
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::center);
    icon->addSubview(label);
    return icon;
}

// The transform an item at `offset` gets, around a shared centre.
inline ui::Transform3D itemTransform(Arrangement arrangement, double offset, int count) {
    ui::Transform3D base;
    base.m34 = -0.002;
    const double width = 60;
    if (arrangement == Arrangement::cylinder) {
        double angle = 2 * M_PI * offset / count;
        double radius = std::max(0.01, width / 2 / std::tan(M_PI / count));
        auto t = ui::Transform3DTranslate(base, 0, 0, -radius);
        t = ui::Transform3DRotate(t, angle, 0, 1, 0);
        return ui::Transform3DTranslate(t, 0, 0, radius + 0.01);
    }
    double swing = std::clamp(offset, -1.0, 1.0), tilt = 0.9;
    auto t = ui::Transform3DTranslate(base, width * (0.25 * offset + tilt * swing * 0.5), 0, -0.5 * width * std::abs(swing));
    return ui::Transform3DRotate(t, tilt * swing * -M_PI / 2, 0, 1, 0);
}

// Places the strip's item containers (tagged with their index) for a scroll
// position in items, and orders them back to front by depth, the one nearer
// the centre on top at equal depth.
inline void scrollTo(ui::View& strip, Arrangement arrangement, double scroll) {
    std::vector<ui::View::Ptr> items = strip.subviews();
    const int count = int(items.size());
    for (const auto& item : items) {
        double offset = std::remainder(double(item->tag()) - count / 2 - scroll, count);
        item->setTransform(itemTransform(arrangement, offset, count));
    }
    std::stable_sort(items.begin(), items.end(), [](const ui::View::Ptr& a, const ui::View::Ptr& b) {
        const auto &ta = a->transform(), &tb = b->transform();
        return ta.m43 != tb.m43 ? ta.m43 < tb.m43 : std::abs(ta.m41) > std::abs(tb.m41);
    });
    for (const auto& item : items) strip.bringSubviewToFront(item.get());
}

// A 375 x 96 strip holding `count` items at scroll position 0.
inline ui::View::Ptr carouselStrip(Arrangement arrangement, int count) {
    auto strip = ui::View::make({0, 0, 375, 96});
    strip->setBackgroundColor(ui::Color{0.15, 0.15, 0.2, 1});
    for (int k = 0; k < count; ++k) {
        auto container = ui::View::make({0, 0, 60, 74});
        container->setCenter({375 / 2.0, 96 / 2.0});
        container->setTag(k);
        container->addSubview(iconView(k));
        strip->addSubview(container);
    }
    scrollTo(*strip, arrangement, 0);
    return strip;
}

}  // namespace render_bench
