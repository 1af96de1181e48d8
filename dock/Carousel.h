// The dock's carousel: the engine plus one flag saying whether the dock shows
// its landscape values (true) or its portrait values (false). The dock's option
// answers and item views choose between each pair of metrics by this flag.
#pragma once

#include "carousel/Zoetrope.h"

namespace dock {

class Carousel : public Zoetrope {
public:
    using Zoetrope::Zoetrope;
    const char* className() const override { return "Carousel"; }

    bool isRotated() const { return isRotated_; }
    void setIsRotated(bool rotated) { isRotated_ = rotated; }

private:
    bool isRotated_ = false;
};

}  // namespace dock
