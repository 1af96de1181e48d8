/*
 * Dispatches operations by name through a process-wide registry of classes. A call asks the
 * receiver for its class name, fetches that class from the registry, walks up the superclass chain
 * to the nearest entry and runs it. Registering and replacing change the per-class tables under
 * the registry's mutex, and later calls find the new entries because nothing is cached.
 * Superclasses are resolved when a class is registered, so they have to be registered first.
 */
#include "platform/runtime/Runtime.h"

#include <map>
#include <mutex>

namespace runtime {

namespace {

struct Registry {
    std::mutex mutex;  // guards registration and replacement; calls read without it
    // Held by pointer so that a Class keeps its address as the map grows; superclass links and
    // callers keep raw pointers to it.
    std::map<std::string, std::unique_ptr<Class>> classes;
    std::vector<std::string> replaced;
};

// Built on first use, so classes can also be registered while other static objects are being
// initialised.
Registry& registry() {
    static Registry r;
    return r;
}

// The result points into the map's own node: inserting other keys leaves it valid, assigning the
// same key changes what it points to.
template <class T>
const T* findIn(const std::map<std::string, T>& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

// A double is cut towards zero, 2.9 to 2 and -2.9 to -2, and has to fit in 64 bits.
std::int64_t Value::asInt() const {
    if (auto b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
    if (auto i = std::get_if<std::int64_t>(&v_)) return *i;
    if (auto d = std::get_if<double>(&v_)) return static_cast<std::int64_t>(*d);
    return 0;
}

double Value::asDouble() const {
    if (auto d = std::get_if<double>(&v_)) return *d;
    return static_cast<double>(asInt());
}

// A double is tested before asInt can cut it, so 0.5 counts as true.
bool Value::asBool() const {
    if (auto d = std::get_if<double>(&v_)) return *d != 0;
    return asInt() != 0;
}

ObjectPtr Value::object() const {
    if (auto o = std::get_if<ObjectPtr>(&v_)) return *o;
    return nullptr;
}

// Two maps keep an instance operation and a class operation of the same name apart.
struct Class::Table {
    std::map<std::string, Implementation> instanceMethods;
    std::map<std::string, Implementation> classMethods;
    std::map<std::string, FieldGetter> fields;
};

Class::Class(std::string name, Class* super)
    : name_(std::move(name)), super_(super), table_(std::make_shared<Table>()) {}

bool Class::isSubclassOf(const Class* other) const {
    for (const Class* c = this; c; c = c->super_)
        if (c == other) return true;
    return false;
}

// Overwrites an entry of the same name without noting it in the replaced list, unlike
// replaceInstanceMethod.
void Class::addInstanceMethod(const std::string& op, Implementation imp) {
    std::lock_guard lock(registry().mutex);
    table_->instanceMethods[op] = std::move(imp);
}

void Class::addClassMethod(const std::string& op, Implementation imp) {
    std::lock_guard lock(registry().mutex);
    table_->classMethods[op] = std::move(imp);
}

void Class::addField(const std::string& field, FieldGetter getter) {
    std::lock_guard lock(registry().mutex);
    table_->fields[field] = std::move(getter);
}

// Hands out a copy, so an implementation that is replaced while it runs stays alive until it
// returns.
Implementation Class::instanceMethod(const std::string& op) const {
    for (const Class* c = this; c; c = c->super_)
        if (auto imp = findIn(c->table_->instanceMethods, op)) return *imp;
    return {};
}

Implementation Class::classMethod(const std::string& op) const {
    for (const Class* c = this; c; c = c->super_)
        if (auto imp = findIn(c->table_->classMethods, op)) return *imp;
    return {};
}

const FieldGetter* Class::field(const std::string& name) const {
    for (const Class* c = this; c; c = c->super_)
        if (auto f = findIn(c->table_->fields, name)) return f;
    return nullptr;
}

// An inherited operation is overridden here and left alone in the superclass. If B inherits "draw"
// from A, replacing it on B adds an entry to B's table and returns A's implementation; A's own
// objects keep the old one.
Implementation Class::replaceInstanceMethod(const std::string& op, Implementation imp) {
    Implementation previous = instanceMethod(op);
    if (!previous) return {};
    std::lock_guard lock(registry().mutex);
    table_->instanceMethods[op] = std::move(imp);
    // Logs this class's name even when the previous implementation was inherited; replacing twice
    // logs twice.
    registry().replaced.push_back(name_ + "." + op);
    return previous;
}

Implementation Class::replaceClassMethod(const std::string& op, Implementation imp) {
    Implementation previous = classMethod(op);
    if (!previous) return {};
    std::lock_guard lock(registry().mutex);
    table_->classMethods[op] = std::move(imp);
    registry().replaced.push_back(name_ + "." + op);
    return previous;
}

// A name already registered gives back the existing class with its superclass unchanged. NSObject
// is created on demand as the root, and the empty superclass name ends that recursion after one
// step.
Class& registerClass(const std::string& name, const std::string& superclassName) {
    Class* super = superclassName.empty() ? nullptr : getClass(superclassName);
    if (!super && !superclassName.empty() && superclassName == "NSObject")
        super = &registerClass("NSObject", "");
    // Locked only now, because getClass and the nested registerClass above take the same
    // non-recursive mutex.
    std::lock_guard lock(registry().mutex);
    auto& slot = registry().classes[name];
    // The constructor is private and open to this friend function, which std::make_unique could
    // not use.
    if (!slot) slot.reset(new Class(name, super));
    return *slot;
}

Class* getClass(const std::string& name) {
    std::lock_guard lock(registry().mutex);
    auto it = registry().classes.find(name);
    return it == registry().classes.end() ? nullptr : it->second.get();
}

Class* Object::objectClass() const { return getClass(className()); }

// The registry lock is released before the implementation runs, so an implementation may itself
// send or register.
Value send(const ObjectPtr& receiver, const std::string& op, const Args& args) {
    if (!receiver) return {};
    Class* cls = receiver->objectClass();
    if (!cls) return {};
    Implementation imp = cls->instanceMethod(op);
    return imp ? imp(receiver, args) : Value();
}

Value sendClass(const std::string& className, const std::string& op, const Args& args) {
    Class* cls = getClass(className);
    if (!cls) return {};
    Implementation imp = cls->classMethod(op);
    return imp ? imp(nullptr, args) : Value();
}

bool respondsTo(const ObjectPtr& receiver, const std::string& op) {
    if (!receiver) return false;
    Class* cls = receiver->objectClass();
    return cls && cls->instanceMethod(op);
}

Value getField(const ObjectPtr& receiver, const std::string& field) {
    if (!receiver) return {};
    Class* cls = receiver->objectClass();
    const FieldGetter* getter = cls ? cls->field(field) : nullptr;
    return getter ? (*getter)(*receiver) : Value();
}

// An unregistered class on either side gives false.
bool isKindOfClass(const ObjectPtr& object, const std::string& className) {
    if (!object) return false;
    Class* cls = object->objectClass();
    Class* target = getClass(className);
    return cls && target && cls->isSubclassOf(target);
}

std::vector<std::string> replacedOperations() {
    std::lock_guard lock(registry().mutex);
    return registry().replaced;
}

}  // namespace runtime
