// Pages by class name: the bundle's pages are registered with the runtime,
// each with a class-side "new" that makes one, so the Settings application and
// link rows create them by name. Every page answers "debugState".
#pragma once

#include "platform/runtime/Runtime.h"

#include <memory>
#include <string>

namespace settings::host {

// The host's own classes: cells, list pages, the choice-list page.
void registerHostClasses();

template <class Page>
void registerPageClass(const std::string& name, const std::string& base) {
    registerHostClasses();
    runtime::registerClass(name, base).addClassMethod("new", [](const runtime::ObjectPtr&, const runtime::Args&) {
        return runtime::Value(std::make_shared<Page>());
    });
}

}  // namespace settings::host
