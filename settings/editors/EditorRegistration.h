// The editor pages by class name: the root page's "Enabled Applications" row
// and the carousel page's "Item Hold Actions" row open them through the runtime.
#pragma once

namespace settings::editors {

void registerEditorClasses();

}  // namespace settings::editors
