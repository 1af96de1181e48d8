// Element-wise comparison of transforms, naming the element that differs.
#pragma once

#include "platform/ui/Transform3D.h"

#include <gtest/gtest.h>

inline void expectNear(const ui::Transform3D& a, const ui::Transform3D& b, double eps) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.at(i, j), b.at(i, j), eps) << "m" << i + 1 << j + 1;
}
