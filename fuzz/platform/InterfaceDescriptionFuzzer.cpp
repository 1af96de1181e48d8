// Outside bytes as an interface description: a view tree or a message,
// never a crash; a refusal always says why.
#include "platform/runtime/Runtime.h"
#include "platform/ui/InterfaceDescription.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
class Owner : public runtime::Object {
public:
    const char* className() const override { return "FuzzInterfaceOwner"; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        runtime::registerClass("FuzzInterfaceOwner")
            .addInstanceMethod("act:", [](const runtime::ObjectPtr&, const runtime::Args&) { return runtime::Value(); });
        return true;
    }();
    (void)registered;
    static const auto owner = std::make_shared<Owner>();
    std::string error;
    auto loaded = ui::buildInterface(std::string_view(reinterpret_cast<const char*>(data), size), "/Bundle", owner, &error);
    if (!loaded && error.empty()) std::abort();
    if (loaded && !loaded->view) std::abort();
    return 0;
}
