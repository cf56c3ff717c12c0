// The in-depth pages "Approfondimenti": a button per castle and, beside them, the castle's page
// set, paged with Back and Forward and closed with its close button.
//
// Each set "Canvas"/"Panel"/pages key holds its pages "Testo0", "Testo1", ... (each with the
// twins "TextIT" and "TextEN") and one more child, "GameObject", with the buttons "Back",
// "Forward" and the close button "Chiudi". Only "Testo0" starts active; the language child of a
// page is shown by the castle choice and the paging. The way back to the main menu is the
// button "Indietro": the first active object named "Back" when the viewer starts is meant to be
// a set's own Back button, so no other object here is named so.
//
// Layout (1920 x 1080): heading on top; the castle buttons in a column on the left, the open
// set on the right.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "navigation/Back.h"
#include "navigation/Castles.h"
#include "navigation/LanguageTwins.h"
#include "navigation/Settings.h"
#include "pages/PageTexts.h"
#include "platform/Scene.h"
#include "scenes/UiKit.h"

namespace castelli {
namespace {

using uikit::Place;

struct PageText {
    const char* italian;
    const char* english;
};

// Two opening pages per castle, in the castle table's order, for when the shipped page texts
// cannot be read.
constexpr std::array<std::array<PageText, 2>, 5> kPages{{
    {{{"CASTELLO DUCALE DI BISACCIA\n\nIl borgo antico sorge su uno sperone vicino al Monte "
       "Calvario, sopra la valle dell'Isca. Il primo documento che nomina un signore di Bisaccia, "
       "Roberto, è del 1087.",
       "THE DUCAL CASTLE OF BISACCIA\n\nThe old town stands on a spur near Monte Calvario, above "
       "the Isca valley. The first record of a lord of Bisaccia, a certain Roberto, dates from "
       "1087."},
      {"Federico II ricostruì il castello e lo usò come casino di caccia: sul vicino altopiano "
       "del Formicoso andava a caccia con i falconi. Oggi il castello ospita il Museo Civico "
       "Archeologico, con la tomba della \"Principessa\".",
       "Frederick II rebuilt the castle and used it as a hunting lodge: on the nearby Formicoso "
       "plateau he hunted with falcons. Today the castle holds the Civic Archaeological Museum, "
       "with the tomb of the \"Princess\"."}}},
    {{{"CASTELLO GRIMALDI DI MONTEVERDE\n\nIl borgo guarda la valle dell'Ofanto, al confine con "
       "la Basilicata e la Puglia. Il nome viene da Castrum Montis Viridis, il \"monte verde\".",
       "THE GRIMALDI CASTLE OF MONTEVERDE\n\nThe town looks over the Ofanto valley, on the border "
       "with Basilicata and Puglia. Its name comes from Castrum Montis Viridis, the \"green "
       "mountain\"."},
      {"La fortezza è ricordata già in una pergamena dell'897. Nel 1532 Monteverde fu data a "
       "Onorato I Grimaldi di Monaco, e il castello porta ancora il suo nome. Dentro c'è MIGRA, "
       "il museo del grano.",
       "The fortress appears as early as a parchment of 897. In 1532 Monteverde was granted to "
       "Onorato I Grimaldi of Monaco, and the castle still bears his name. Inside is MIGRA, the "
       "museum of wheat."}}},
    {{{"CASTELLO DEI PRINCIPI BIONDI-MORRA\n\nMorra sorge nell'alta valle dell'Ofanto, sotto il "
       "Monte Calvario. Dal 1934 porta il nome di Francesco De Sanctis, il grande critico "
       "letterario nato qui nel 1817.",
       "THE CASTLE OF THE BIONDI-MORRA PRINCES\n\nMorra stands in the upper Ofanto valley, below "
       "Monte Calvario. Since 1934 it bears the name of Francesco De Sanctis, the great literary "
       "critic born here in 1817."},
      {"Il castello nacque come fortezza longobarda di confine. Due torri cilindriche "
       "affiancano la porta principale. Fu colpito dai terremoti e da un incendio, nel 1911, "
       "che distrusse la biblioteca.",
       "The castle began as a Lombard border fortress. Two round towers flank the main gate. It "
       "was struck by earthquakes and by a fire, in 1911, that destroyed its library."}}},
    {{{"CASTELLO DEGLI IMPERIALE\n\nSant'Angelo dei Lombardi sorge a circa 870 metri, tra la "
       "valle del Fredane e l'alta valle dell'Ofanto. Prende il nome da san Michele Arcangelo, "
       "venerato dai Longobardi.",
       "THE CASTLE OF THE IMPERIALE\n\nSant'Angelo dei Lombardi stands at about 870 metres, "
       "between the Fredane valley and the upper Ofanto valley. It is named after St Michael the "
       "Archangel, revered by the Lombards."},
      {"Il castello fu una delle fortezze di confine dei Longobardi e appartenne poi agli "
       "Imperiale di Genova. Dopo il terremoto del 1980 il restauro ha riportato alla luce una "
       "chiesa normanna.",
       "The castle was one of the Lombards' border forts and later belonged to the Imperiale of "
       "Genoa. After the 1980 earthquake its restoration brought a Norman church back to "
       "light."}}},
    {{{"CASTELLO CANDRIANO DI TORELLA\n\nTorella dei Lombardi sorge su uno sperone roccioso "
       "dell'alta valle del Fredane. Il nome viene da Turrella, \"piccola torre\".",
       "THE CANDRIANO CASTLE OF TORELLA\n\nTorella dei Lombardi stands on a rocky spur of the "
       "upper Fredane valley. Its name comes from Turrella, \"little tower\"."},
      {"Il simbolo del castello è il suo grande mastio cilindrico. Oggi ospita il municipio, il "
       "museo civico e un museo del cinema dedicato a Sergio Leone, il cui padre nacque a "
       "Torella.",
       "The castle's symbol is its massive round keep. Today it holds the town hall, the civic "
       "museum and a cinema museum about Sergio Leone, whose father was born in Torella."}}},
}};

// One page in both languages.
struct TwinPage {
    Page italian;
    Page english;
};

// The castle's in-depth pages from the shipped page texts; the two opening pages above when
// they cannot be read. A page missing in one language shows the other language's.
std::vector<TwinPage> pagesOf(const Castle& castle, const std::array<PageText, 2>& fallback) {
    const std::optional<CastlePages> it = loadCastlePages(castle.pagesKey, kItalian);
    const std::optional<CastlePages> en = loadCastlePages(castle.pagesKey, kEnglish);
    const std::size_t count =
        std::max(it ? it->approfondimenti.size() : 0, en ? en->approfondimenti.size() : 0);
    std::vector<TwinPage> pages;
    for (std::size_t n = 0; n < count; ++n) {
        const bool hasIt = it && n < it->approfondimenti.size();
        const bool hasEn = en && n < en->approfondimenti.size();
        pages.push_back({hasIt ? it->approfondimenti[n] : en->approfondimenti[n],
                         hasEn ? en->approfondimenti[n] : it->approfondimenti[n]});
    }
    if (pages.empty()) {
        for (const PageText& page : fallback)
            pages.push_back({Page{"", page.italian, 0}, Page{"", page.english, 0}});
    }
    return pages;
}

// A page's text in one language: the body, with its title above it.
void pageText(Scene& scene, GameObject& page, const char* name, const Page& text) {
    uikit::LabelStyle body = uikit::bodyStyle();
    body.fontSize = 38;
    Place area = Place::fill();
    if (!text.title.empty()) area.size = {0, -110};
    area.position = {0, text.title.empty() ? 0.0f : -55.0f};
    GameObject& label = uikit::label(scene, page, name, text.text, area, body);
    if (!text.title.empty()) {
        uikit::LabelStyle heading = uikit::headingStyle();
        heading.fontSize = 48;
        heading.alignment = TextAlign::MiddleLeft;
        uikit::label(scene, label, "Titolo", text.title, Place::at({0.5f, 1}, {0, 110}, {960, 90}),
                     heading);
    }
    label.setActive(false);
}

void buildPageSet(Scene& scene, GameObject& panel, GameObject& canvas, const Castle& castle,
                  const std::array<PageText, 2>& fallback) {
    GameObject& set = uikit::panel(scene, panel, std::string(castle.pagesKey),
                                   Place::at({1, 0.5f}, {-80, -50}, {1060, 820}), "panel",
                                   uikit::kPanelStrongColour);  // over the invitation
    const std::vector<TwinPage> pages = pagesOf(castle, fallback);
    for (std::size_t n = 0; n < pages.size(); ++n) {
        GameObject& page = uikit::element(scene, set, "Testo" + std::to_string(n),
                                          Place::at({0.5f, 1}, {0, -40}, {960, 610}));
        pageText(scene, page, "TextIT", pages[n].italian);
        pageText(scene, page, "TextEN", pages[n].english);
        page.setActive(n == 0);
    }
    GameObject& controls =
        uikit::element(scene, set, "GameObject", Place::at({0.5f, 0}, {0, 30}, {960, 120}));
    GameObject& back =
        uikit::button(scene, controls, "Back", "<", Place::at({0, 0.5f}, {0, 0}, {220, 112}));
    uikit::bind(back, canvas, "ForwardBack", "Backward");
    GameObject& forward =
        uikit::button(scene, controls, "Forward", ">", Place::at({1, 0.5f}, {0, 0}, {220, 112}));
    uikit::bind(forward, canvas, "ForwardBack", "Forward");
    GameObject& close = uikit::twinButton(scene, controls, "Chiudi", "Chiudi", "Close",
                                          Place::centre({0, 0}, {420, 112}));
    uikit::bind(close, canvas, "ForwardBack", "Close");
    close.addComponent<LanguageTwins>();
    set.setActive(false);
}

void buildApprofondimenti(Scene& scene) {
    GameObject& canvas = uikit::canvas(scene, "Canvas");
    canvas.addComponent<Back>();
    canvas.addComponent<Settings>();
    if (ComponentRegistry::shared().find("Scelta")) canvas.addComponent("Scelta");
    if (ComponentRegistry::shared().find("ForwardBack")) canvas.addComponent("ForwardBack");

    uikit::panel(scene, canvas, "Background", Place::fill(), "", uikit::kBackdropColour);
    GameObject& title =
        uikit::element(scene, canvas, "Title", Place::at({0.5f, 1}, {0, -50}, {1100, 110}));
    uikit::twinLabels(scene, title, "Approfondimenti", "In depth", Place::fill(),
                      uikit::headingStyle());

    GameObject& home = uikit::iconButton(scene, canvas, "Indietro", "back",
                                         Place::at({0, 1}, {30, -30}, {110, 110}));
    uikit::bind(home, canvas, "Back", "Backhome");

    // Where the chosen castle's pages open.
    uikit::LabelStyle hint = uikit::bodyStyle();
    hint.alignment = TextAlign::MiddleCenter;
    hint.color = uikit::kMutedTextColour;
    GameObject& invite =
        uikit::element(scene, canvas, "Invito", Place::at({1, 0.5f}, {-80, -50}, {1060, 820}));
    uikit::twinLabels(scene, invite, "Scegli un castello per leggere le sue pagine.",
                      "Choose a castle to read its pages.", Place::fill(60), hint);

    // The buttons and the sets are children of one full-screen group, "Panel".
    GameObject& panel = uikit::element(scene, canvas, "Panel", Place::fill());
    for (std::size_t i = 0; i < kCastles.size(); ++i) {
        const Castle& castle = kCastles[i];
        const float y = 250.0f - 150.0f * static_cast<float>(i);
        GameObject& button = uikit::button(scene, panel, std::string(castle.pagesButton),
                                           std::string(castle.displayName),
                                           Place::at({0, 0.5f}, {80, y - 50}, {640, 130}));
        uikit::bind(button, canvas, "Scelta", "Castello", std::string(castle.pagesKey));
    }
    for (std::size_t i = 0; i < kCastles.size(); ++i)
        buildPageSet(scene, panel, canvas, kCastles[i], kPages[i]);

    uikit::gearButton(scene, canvas);
    GameObject& option = uikit::optionsPanel(scene, canvas, "Aiuto", "Help");
    uikit::twinLabels(scene, option,
                      "Tocca il nome di un castello per leggere le sue pagine; i tasti < e > "
                      "le sfogliano, Chiudi torna alla scelta dei castelli.",
                      "Touch a castle's name to read its pages; the < and > buttons turn them, "
                      "Close takes you back to the castles.",
                      Place::at({0.5f, 1}, {0, -260}, {900, 380}), uikit::bodyStyle());
    uikit::settingsButton(scene, option, canvas, 3);
    GameObject& close =
        uikit::twinButton(scene, option, "Button", "Chiudi", "Close", uikit::optionsRow(4));
    uikit::bind(close, canvas, "Settings", "close_panel_option");
    uikit::settingsPanel(scene, canvas);
    uikit::panelAnimations(canvas);
}

}  // namespace

CASTELLI_REGISTER_SCENE("Approfondimenti", 2, buildApprofondimenti);

}  // namespace castelli
