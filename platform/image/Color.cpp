#include "platform/image/Color.h"

#include <QApplication>
#include <QPalette>
#include <array>

namespace {

struct SystemColorRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The desktop palette role that plays the part of each system colour index (0 to 30).
constexpr std::array<SystemColorRole, 31> kSystemColorRoles{{
    {QPalette::Active, QPalette::Mid},                // scroll bar
    {QPalette::Active, QPalette::Dark},               // desktop background
    {QPalette::Active, QPalette::Highlight},          // active caption
    {QPalette::Inactive, QPalette::Highlight},        // inactive caption
    {QPalette::Active, QPalette::Window},             // menu
    {QPalette::Active, QPalette::Base},               // window
    {QPalette::Active, QPalette::Shadow},             // window frame
    {QPalette::Active, QPalette::WindowText},         // menu text
    {QPalette::Active, QPalette::Text},               // window text
    {QPalette::Active, QPalette::HighlightedText},    // caption text
    {QPalette::Active, QPalette::Mid},                // active border
    {QPalette::Inactive, QPalette::Mid},              // inactive border
    {QPalette::Active, QPalette::Dark},               // application workspace
    {QPalette::Active, QPalette::Highlight},          // highlight
    {QPalette::Active, QPalette::HighlightedText},    // highlighted text
    {QPalette::Active, QPalette::Button},             // button face
    {QPalette::Active, QPalette::Dark},               // button shadow
    {QPalette::Disabled, QPalette::Text},             // grey text
    {QPalette::Active, QPalette::ButtonText},         // button text
    {QPalette::Inactive, QPalette::HighlightedText},  // inactive caption text
    {QPalette::Active, QPalette::Light},              // button highlight
    {QPalette::Active, QPalette::Shadow},             // 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},           // 3-D light
    {QPalette::Active, QPalette::ToolTipText},        // info text
    {QPalette::Active, QPalette::ToolTipBase},        // info background
    {QPalette::Active, QPalette::Button},             // (unused index)
    {QPalette::Active, QPalette::Link},               // hot light
    {QPalette::Active, QPalette::Highlight},          // gradient active caption
    {QPalette::Inactive, QPalette::Highlight},        // gradient inactive caption
    {QPalette::Active, QPalette::Highlight},          // menu highlight
    {QPalette::Active, QPalette::Window},             // menu bar
}};

}  // namespace

QColor ToQColor(TColor color) {
    if (!IsSystemColor(color)) {
        return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    }
    const auto index = static_cast<std::size_t>(color & 0xFF);
    const SystemColorRole entry =
        index < kSystemColorRoles.size() ? kSystemColorRoles[index] : kSystemColorRoles[15];
    return QApplication::palette().color(entry.group, entry.role);
}

TColor FromQColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return RGBToColor(rgb.red(), rgb.green(), rgb.blue());
}
