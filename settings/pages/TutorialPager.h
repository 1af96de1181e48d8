// The tutorial's pager, presented by the root page. Its panels come with the
// tutorial itself; until then it is an empty page in the accent colour that
// a tap closes.
#pragma once

#include "platform/ui/ViewController.h"

namespace settings::pages {

class TutViewController : public ui::ViewController {
public:
    const char* className() const override { return "TutViewController"; }
    void loadView() override;
};

}  // namespace settings::pages
