// The dock's notification callbacks. Each gets the delivered name and returns at
// once when it is not the name it was subscribed for.
#pragma once

#include <string>

namespace dock {

// The six system-wide change notifications.
void CarouselTypeChangedCallback(const std::string& name);
void LabelChangeNotificationTweak(const std::string& name);
void AppChangedCallback(const std::string& name);
void BadgeChangedCallback(const std::string& name);
void ColorChangedCallback(const std::string& name);
void DockChangedNotificationTweak(const std::string& name);
// The process-local window rotation.
void WindowDidRotateCallback(const std::string& name);

// Subscribes the six on the system-wide centre, in their fixed order, and the
// rotation callback on the process-local centre.
void subscribeToChangeNotifications();

}  // namespace dock
