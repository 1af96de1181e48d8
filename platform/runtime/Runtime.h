// The class runtime and the hooking platform: classes registered by name with
// instance-side and class-side operations and named fields; operations are
// called by name (so a replacement really changes what callers get) and can be
// replaced, handing back the previous implementation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace runtime {

class Object;
class Class;
using ObjectPtr = std::shared_ptr<Object>;

// An argument or result of an operation: nothing, a scalar, a text, an object or a list.
class Value {
public:
    using List = std::vector<Value>;
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, ObjectPtr, List>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(std::int64_t(i)) {}
    Value(std::int64_t i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(ObjectPtr o) { if (o) v_ = std::move(o); }
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(std::shared_ptr<T> o) { if (o) v_ = ObjectPtr(std::move(o)); }
    Value(List l) : v_(std::move(l)) {}

    bool isNil() const { return std::holds_alternative<std::monostate>(v_); }
    // Scalars convert among themselves; anything else gives 0 / false.
    std::int64_t asInt() const;
    double asDouble() const;
    bool asBool() const;
    const std::string* string() const { return std::get_if<std::string>(&v_); }
    const List* list() const { return std::get_if<List>(&v_); }
    ObjectPtr object() const;
    template <class T> std::shared_ptr<T> as() const { return std::dynamic_pointer_cast<T>(object()); }

    const Storage& storage() const { return v_; }

private:
    Storage v_;
};

using Args = std::vector<Value>;
// `self` is the receiver (null for class-side operations).
using Implementation = std::function<Value(const ObjectPtr& self, const Args& args)>;
using FieldGetter = std::function<Value(Object& self)>;

class Class {
public:
    const std::string& name() const { return name_; }
    Class* superclass() const { return super_; }
    bool isSubclassOf(const Class* other) const;  // true for itself

    void addInstanceMethod(const std::string& op, Implementation imp);
    void addClassMethod(const std::string& op, Implementation imp);
    void addField(const std::string& field, FieldGetter getter);

    // Looked up along the superclass chain; empty when absent.
    Implementation instanceMethod(const std::string& op) const;
    Implementation classMethod(const std::string& op) const;
    const FieldGetter* field(const std::string& name) const;

    // The hooking call: replaces the operation on this class and returns the
    // implementation callers got before (possibly inherited). Empty and no
    // change when the class has no such operation.
    Implementation replaceInstanceMethod(const std::string& op, Implementation imp);
    Implementation replaceClassMethod(const std::string& op, Implementation imp);

private:
    friend Class& registerClass(const std::string&, const std::string&);
    struct Table;
    Class(std::string name, Class* super);
    std::string name_;
    Class* super_;
    std::shared_ptr<Table> table_;
};

// Registers (or returns the registered) class; the superclass must exist or be "".
Class& registerClass(const std::string& name, const std::string& superclassName = "NSObject");
Class* getClass(const std::string& name);  // objc_getClass: null when unknown

// Every object the runtime dispatches on derives from Object.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    // The runtime class name of this object ("NSObject" unless overridden).
    virtual const char* className() const { return "NSObject"; }
    Class* objectClass() const;
};

// Calls an instance operation by name; nil receiver or unknown operation gives nil.
Value send(const ObjectPtr& receiver, const std::string& op, const Args& args = {});
// Calls a class-side operation of a class by name; unknown gives nil.
Value sendClass(const std::string& className, const std::string& op, const Args& args = {});
bool respondsTo(const ObjectPtr& receiver, const std::string& op);
// A field read by name (class_getInstanceVariable); nil when the class has none.
Value getField(const ObjectPtr& receiver, const std::string& field);
bool isKindOfClass(const ObjectPtr& object, const std::string& className);

// The names "Class.operation" replaced so far, in order (for the simulator's dump).
std::vector<std::string> replacedOperations();

}  // namespace runtime
