// Animation transactions: a stack of open transactions; the innermost one
// decides whether property changes inside a view-animation block animate.
#pragma once

namespace ui {

class Transaction {
public:
    static void begin();
    // Closes the innermost transaction; without one it does nothing.
    static void commit();
    // Applies to the innermost open transaction; without one it does nothing.
    static void setDisableActions(bool disable);
    // The innermost open transaction's flag; false when none is open.
    static bool disableActions();
    static int depth();
};

// Opens a transaction for its lifetime.
class ScopedTransaction {
public:
    explicit ScopedTransaction(bool disableActions) {
        Transaction::begin();
        Transaction::setDisableActions(disableActions);
    }
    ~ScopedTransaction() { Transaction::commit(); }
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;
};

}  // namespace ui
