// Cell classes by name: a row's `cellClass` property names the class that
// draws it; rows without one get the host's cell for their kind.
#pragma once

#include "settings/host/TableCell.h"

#include <functional>
#include <string>

namespace settings::host {

using CellFactory = std::function<PSTableCell::Ptr(ui::TableViewCellStyle, std::string reuseIdentifier,
                                                   PSSpecifier::Ptr specifier)>;

// The host's own cell classes, by name with the runtime.
void registerHostCellClasses();
// Registers the class with the runtime too (base "PSTableCell" unless given).
void registerCellClass(const std::string& name, CellFactory factory, const std::string& base = "PSTableCell");
// The cell for a row: by its `cellClass` when registered, else by its kind.
PSTableCell::Ptr makeCell(const PSSpecifier::Ptr& specifier);
// The reuse identifier a row's cells share (its class and kind).
std::string reuseIdentifierFor(const PSSpecifier& specifier);
// The name of the class that draws the row.
std::string cellClassName(const PSSpecifier& specifier);

}  // namespace settings::host
