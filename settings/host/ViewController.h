// A plain page of the settings host (no rows), for pages that draw their own view.
#pragma once

#include "platform/ui/ViewController.h"
#include "settings/host/ListController.h"

#include <optional>

namespace settings::host {

class PSViewController : public ui::ViewController, public PSController {
public:
    PSViewController() = default;
    // The size the page is to fill, when the host offers one.
    explicit PSViewController(ui::Size contentSize) : contentSize_(contentSize) {}
    const char* className() const override { return "PSViewController"; }
    const std::optional<ui::Size>& contentSize() const { return contentSize_; }

private:
    std::optional<ui::Size> contentSize_;
};

}  // namespace settings::host
