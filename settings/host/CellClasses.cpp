/*
 * Chooses and builds the table cell for a specifier. A class named in its "cellClass" property
 * wins if it has been registered; otherwise the cell type decides. cellClassName makes that choice
 * for both makeCell and reuseIdentifierFor, so a cell's identifier matches the class it was built
 * from.
 */
#include "settings/host/CellClasses.h"

#include "settings/host/SliderTableCell.h"

#include <map>

namespace settings::host {

namespace {

// The local static is created on first use, so a registration made during static initialization
// already finds the map.
std::map<std::string, CellFactory>& factories() {
    static std::map<std::string, CellFactory> table;
    return table;
}

template <class Cell>
CellFactory factoryOf() {
    return [](ui::TableViewCellStyle style, std::string reuse, PSSpecifier::Ptr row) -> PSTableCell::Ptr {
        return std::make_shared<Cell>(style, std::move(reuse), std::move(row));
    };
}

const CellFactory& kindFactory(PSCellType kind) {
    // Static, because the function returns a reference that must outlive the call.
    static const CellFactory plain = factoryOf<PSTableCell>();
    static const CellFactory onOff = factoryOf<PSSwitchTableCell>();
    static const CellFactory spinner = factoryOf<PSSpinnerTableCell>();
    static const CellFactory segments = factoryOf<PSSegmentTableCell>();
    static const CellFactory sliders = factoryOf<PSSliderTableCell>();
    switch (kind) {
        case PSCellType::Switch: return onOff;
        case PSCellType::Segment: return segments;
        case PSCellType::Slider: return sliders;
        case PSCellType::Spinner: return spinner;
        default: return plain;
    }
}

ui::TableViewCellStyle styleFor(PSCellType kind) {
    const bool showsValue = kind == PSCellType::ListItem || kind == PSCellType::Slider;
    return showsValue ? ui::TableViewCellStyle::value1 : ui::TableViewCellStyle::defaultStyle;
}

}  // namespace

void registerHostCellClasses() {
    runtime::registerClass("PSTableCell");
    runtime::registerClass("PSSwitchTableCell", "PSTableCell");
    runtime::registerClass("PSSegmentTableCell", "PSTableCell");
    runtime::registerClass("PSSliderTableCell", "PSTableCell");
    runtime::registerClass("PSSpinnerTableCell", "PSTableCell");
}

void registerCellClass(const std::string& name, CellFactory factory, const std::string& base) {
    // The host's classes go first, so that a base such as "PSTableCell" is known before the new
    // class refers to it. This repeats with each registration.
    registerHostCellClasses();
    runtime::registerClass(name, base);
    // Registering a name again replaces its earlier factory.
    factories().insert_or_assign(name, std::move(factory));
}

std::string cellClassName(const PSSpecifier& specifier) {
    // An unregistered name is passed over, and the row gets the cell of its type.
    if (auto name = textProperty(specifier, "cellClass"); name && factories().count(*name)) return *name;
    switch (specifier.cellType()) {
        case PSCellType::Switch: return "PSSwitchTableCell";
        case PSCellType::Segment: return "PSSegmentTableCell";
        case PSCellType::Slider: return "PSSliderTableCell";
        case PSCellType::Spinner: return "PSSpinnerTableCell";
        default: return "PSTableCell";
    }
}

std::string reuseIdentifierFor(const PSSpecifier& specifier) {
    // The type is part of the identifier because styleFor depends on it. One custom class used for
    // a slider and a switch needs two styles, and a cell's style is fixed when it is created.
    return cellClassName(specifier) + ":" + std::to_string(static_cast<int>(specifier.cellType()));
}

PSTableCell::Ptr makeCell(const PSSpecifier::Ptr& specifier) {
    const std::string name = cellClassName(*specifier);
    auto it = factories().find(name);
    // Host class names are normally absent from the map, so kindFactory supplies those cells. Its
    // cases must match the ones in cellClassName, or the name and the cell built would disagree.
    const CellFactory& factory = it != factories().end() ? it->second : kindFactory(specifier->cellType());
    auto cell = factory(styleFor(specifier->cellType()), reuseIdentifierFor(*specifier), specifier);
    cell->refreshCellContents();
    return cell;
}

}  // namespace settings::host
