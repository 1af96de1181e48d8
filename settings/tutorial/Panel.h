// A page of the tutorial: a title and a description that fade and slide in
// each time the panel becomes current. Its views come from the interface file
// named after its class in the bundle folder; the plain panel has none and
// shows nothing (the empty page after the last panel).
#pragma once

#include "platform/ui/ViewController.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace settings::tutorial {

class TutViewController;

class Panel : public ui::ViewController {
public:
    using Ptr = std::shared_ptr<Panel>;
    using Outlets = std::map<std::string, ui::View::Ptr>;
    static constexpr double kEntranceDuration = 0.5;
    static constexpr double kEntranceShift = 30;

    const char* className() const override { return "Panel"; }

    std::int64_t index() const { return index_; }
    void setIndex(std::int64_t index) { index_ = index; }
    const ui::View::Ptr& titleView() const { return titleView_; }
    void setTitleView(ui::View::Ptr view) { titleView_ = std::move(view); }
    const ui::View::Ptr& descriptionView() const { return descriptionView_; }
    void setDescriptionView(ui::View::Ptr view) { descriptionView_ = std::move(view); }
    std::shared_ptr<TutViewController> parentController() const { return parent_.lock(); }
    void setParentController(const std::shared_ptr<TutViewController>& pager) { parent_ = pager; }

    // The entrance: the title fades in from the right, then the description from the left.
    virtual void displayPanel();
    // Made transparent before a swipe brings the panel in, so the entrance can show them.
    virtual void hideForEntrance();

    void loadView() override;

protected:
    // The interface file to build the view from; none for the plain panel.
    virtual std::string interfaceName() const { return {}; }
    // Takes the views the interface file names; the panel's own fields here.
    virtual void connect(const Outlets& outlets);
    // The entrance with more views coming in together with the description.
    void playEntrance(const std::vector<ui::View::Ptr>& withDescription);

private:
    std::int64_t index_ = 0;
    ui::View::Ptr titleView_;
    ui::View::Ptr descriptionView_;
    std::weak_ptr<TutViewController> parent_;
};

// The named view of an interface, or null.
ui::View::Ptr outlet(const Panel::Outlets& outlets, const std::string& name);

}  // namespace settings::tutorial
