// The device screen: points and the scale to pixels.
#pragma once

#include "platform/runtime/Runtime.h"
#include "platform/ui/Geometry.h"

namespace ui {

class Screen : public runtime::Object {
public:
    static Screen& main();
    const char* className() const override { return "UIScreen"; }

    double scale() const { return scale_; }     // 2.0 unless set
    void setScale(double s) { scale_ = s; }
    Rect bounds() const { return bounds_; }     // 320 x 568 unless set
    void setBounds(const Rect& b) { bounds_ = b; }

private:
    double scale_ = 2.0;
    Rect bounds_{0, 0, 320, 568};
};

}  // namespace ui
