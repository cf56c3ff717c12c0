// The settings panel "Impostazioni" and the button of the options panel that opens it.
//
// The card holds the rows of the settings table in two columns; their height is shared among
// the rows, never below kMinRowHeight (48 screen pixels at 1280 x 720), and the rows that do
// not fit go on further pages with "<" and ">" at the bottom, beside the close button.
#include <algorithm>
#include <cmath>
#include <string>

#include "navigation/GameSettings.h"
#include "navigation/Impostazioni.h"
#include "navigation/LanguageTwins.h"
#include "platform/Scene.h"
#include "scenes/UiKit.h"

namespace castelli::uikit {
namespace {

// Width and height in reference units, where the screen is 1920 x 1080, so the centred card leaves
// 60 units at each side and 40 above and below.
constexpr glm::vec2 kCard{1800, 1000};
constexpr float kRowsTop = 130;     // below the heading
constexpr float kRowsBottom = 150;  // above the bottom bar
constexpr float kRowGap = 16;
constexpr float kColumnGap = 60;
constexpr float kMaxRowHeight = 110;
constexpr float kControlWidth = 320;

}  // namespace

// Splits the rows over two columns and starts another page only once the rows would shrink below
// kMinRowHeight. The card leaves 720 units, which fit (720 + 16) / (80 + 16) = 7 rows a column.
// Nine rows give 5 a column on one page, held at kMaxRowHeight; 14 give 7 a column, about 89 high;
// 15 stay at 7 a column and take two pages.
SettingsLayout settingsLayout(int rowCount) {
    SettingsLayout layout;
    const float area = kCard.y - kRowsTop - kRowsBottom;
    // A column of n rows has n - 1 gaps, so one gap is added to the area before dividing by a row
    // with its gap.
    const int fit = std::max(1, static_cast<int>((area + kRowGap) / (kMinRowHeight + kRowGap)));
    // An empty table is laid out as one row, which keeps perColumn and perPage above zero for the
    // divisions here and in settingsPanel.
    const int rows = std::max(rowCount, 1);
    layout.perColumn = std::min(fit, (rows + 1) / 2);
    layout.perPage = 2 * layout.perColumn;
    layout.pages = (rows + layout.perPage - 1) / layout.perPage;
    layout.rowHeight =
        std::min(kMaxRowHeight, (area + kRowGap) / static_cast<float>(layout.perColumn) - kRowGap);
    return layout;
}

// The button has the same name as the panel it opens, but it hangs under `option` and the panel
// under `canvas`, so the two are not siblings. The Impostazioni component it calls is added by
// settingsPanel, not here.
GameObject& settingsButton(Scene& scene, GameObject& option, GameObject& canvas, int row) {
    GameObject& open =
        twinButton(scene, option, "Impostazioni", "Impostazioni", "Settings", optionsRow(row));
    uikit::bind(open, canvas, "Impostazioni", "Apri");
    return open;
}

GameObject& settingsPanel(Scene& scene, GameObject& canvas) {
    // The call needs its `uikit::` because the variable `panel` is already in scope in its own
    // initialiser and hides the function.
    GameObject& panel =
        uikit::panel(scene, canvas, "Impostazioni", Place::fill(), "", kScrimColour);
    uikit::panel(scene, panel, "Card", Place::centre({0, 0}, kCard), "panel", kPanelStrongColour);
    const float top = (kReferenceCanvasSize.y - kCard.y) / 2.0f;  // card's top below the screen's
    GameObject& title =
        element(scene, panel, "Title", Place::at({0.5f, 1}, {0, -top - 20}, {1200, 100}));
    twinLabels(scene, title, "Impostazioni", "Settings", Place::fill(), headingStyle());
    title.addComponent<LanguageTwins>().everyFrame = true;

    const auto rows = settings::rows();
    const SettingsLayout layout = settingsLayout(static_cast<int>(rows.size()));
    Impostazioni& controller = canvas.getComponent<Impostazioni>()
                                   ? *canvas.getComponent<Impostazioni>()
                                   : canvas.addComponent<Impostazioni>();
    // Row i and row i + perPage get the same place below, so the rows of only one page may be
    // shown at a time. Nothing in this builder hides the others.
    controller.perPage = layout.perPage;

    const float columnWidth = (kCard.x - 3 * kColumnGap) / 2.0f;
    // An undrawn box with the card's exact place, so the row offsets count from the card's
    // top-left corner.
    GameObject& list = element(scene, panel, "Righe", Place::centre({0, 0}, kCard));
    LabelStyle name = bodyStyle();
    name.alignment = TextAlign::MiddleLeft;
    LabelStyle value = buttonStyle();
    value.fontSize = kBodySize;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const settings::Row& row = rows[i];
        const int onPage = static_cast<int>(i) % layout.perPage;
        const int column = onPage / layout.perColumn;
        const int line = onPage % layout.perColumn;
        const float x = kColumnGap + static_cast<float>(column) * (columnWidth + kColumnGap);
        const float y = -kRowsTop - static_cast<float>(line) * (layout.rowHeight + kRowGap);
        GameObject& holder = element(scene, list, std::string(row.key),
                                     Place::at({0, 1}, {x, y}, {columnWidth, layout.rowHeight}));
        label(scene, holder, "Nome", "",
              Place::at({0, 0.5f}, {0, 0}, {columnWidth - kControlWidth - 20, layout.rowHeight}),
              name);
        const glm::vec2 small{90, layout.rowHeight};
        if (row.kind == settings::Kind::Range) {
            // Minus, value and plus take 90 + 140 + 90 units, exactly kControlWidth. `bind` is
            // qualified because the std::string argument makes the compiler look in namespace std
            // too, where std::bind could be the closer match.
            uikit::bind(button(scene, holder, "Meno", "-",
                               Place::at({1, 0.5f}, {-kControlWidth + 90, 0}, small)),
                        canvas, "Impostazioni", "Meno", std::string(row.key));
            label(scene, holder, "Valore", "",
                  Place::at({1, 0.5f}, {-90, 0}, {kControlWidth - 180, layout.rowHeight}), value);
            uikit::bind(button(scene, holder, "Piu", "+", Place::at({1, 0.5f}, {0, 0}, small)),
                        canvas, "Impostazioni", "Piu", std::string(row.key));
        } else {
            // A single button as wide as the three parts of a range row. Its label is the child
            // "Text", while a range row's "Valore" carries the label itself; labelOf finds both.
            GameObject& toggle =
                button(scene, holder, "Valore", "",
                       Place::at({1, 0.5f}, {0, 0}, {kControlWidth, layout.rowHeight}), value);
            label(scene, toggle, "Text", "", Place::fill(8), value);
            uikit::bind(toggle, canvas, "Impostazioni", "Piu", std::string(row.key));
        }
    }

    // The bottom bar: the pages (when there are several) and the close button.
    const float bar = top + kCard.y - 130;  // the bar's top below the screen's
    const glm::vec2 arrow{110, 100};
    // The bar starts 40 + 1000 - 130 = 910 below the screen's top, so its buttons end at 1010, 30
    // above the card's lower edge.
    GameObject& back =
        button(scene, panel, "Indietro", "<", Place::at({0.5f, 1}, {-560, -bar}, arrow));
    uikit::bind(back, canvas, "Impostazioni", "Indietro");
    label(scene, panel, "Pagina", "", Place::at({0.5f, 1}, {-420, -bar}, {160, 100}), value);
    GameObject& next =
        button(scene, panel, "Avanti", ">", Place::at({0.5f, 1}, {-280, -bar}, arrow));
    uikit::bind(next, canvas, "Impostazioni", "Avanti");
    for (GameObject* o : {&back, &next}) o->setActive(layout.pages > 1);
    if (GameObject* pages = panel.child("Pagina")) pages->setActive(layout.pages > 1);
    GameObject& close = twinButton(scene, panel, "Chiudi", "Chiudi", "Close",
                                   Place::at({0.5f, 1}, {0, -bar}, {460, 100}));
    makePrimary(close);
    uikit::bind(close, canvas, "Impostazioni", "Chiudi");
    panel.addComponent<LanguageTwins>().everyFrame = true;
    // Hidden last, once every part is in place; the controller sits on `canvas`, outside the
    // object that is switched off.
    panel.setActive(false);
    return panel;
}

}  // namespace castelli::uikit
