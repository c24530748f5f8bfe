/*
 * Shows a modal help window on entering comments, with one page for working with the assistant and
 * one for working without it. The texts sit in two constant tables of translation keys and French
 * wording, which TexteDePage turns into HTML for a single label. AfficherPage swaps the page and
 * recolours the two buttons, and the constructor calls it last, once the widgets it touches exist.
 */
#include "EcnAideAppreciation.h"

#include "KalAnnexes.h"
#include "Traduc.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// Lines of each page; the first is the page's title.
struct LigneAide {
  // Key handed to Traduire together with the French text, so the two must stay paired when a line
  // is added or moved.
  const char* Cle;
  const char* Texte;
};
// Order matters: entry 0 becomes the bold title and the following ones the bullets, in the order
// written here.
constexpr LigneAide LignesAvec[] = {
    {"EcnAideAppreciationL1", "Saisie des appréciations avec l'assistant"},
    {"EcnAideAppreciationL2", "Un double-clic sur une case d'appréciation ouvre l'assistant au-dessus du bulletin."},
    {"EcnAideAppreciationL3",
     "A gauche les catégories de la rubrique, à droite les appréciations de la catégorie choisie."},
    {"EcnAideAppreciationL4",
     "Choisissez une appréciation puis « Valider la saisie », ou double-cliquez dessus : elle passe dans le bulletin."},
    {"EcnAideAppreciationL5", "Une nouvelle catégorie : double-cliquez sur « Nouveau » sous « Catégories » et tapez son nom."},
    {"EcnAideAppreciationL6",
     "Une nouvelle appréciation : choisissez sa catégorie, double-cliquez sur « Nouveau » à droite et tapez-la."},
    {"EcnAideAppreciationL7", "Entrée garde le texte tapé, Echap l'abandonne."},
    {"EcnAideAppreciationL8", "« Passer en saisie » ferme l'assistant et ouvre la case du bulletin pour y taper le texte."},
    {"EcnAideAppreciationL9", "« Fermer », Echap ou un clic hors de l'assistant le ferment sans changer l'appréciation."},
    {"EcnAideAppreciationL10", "Une catégorie ne se supprime que vidée de ses appréciations."},
    {"EcnAideAppreciationL11", "« Ne pas utiliser l'assistant de saisie » fait taper directement dans le bulletin."},
    {"EcnAideAppreciationL12", "Toute la bibliothèque se modifie aussi par Paramètres, « Edition des appréciations »."},
};
constexpr LigneAide LignesSans[] = {
    {"EcnAideAppreciationS1", "Saisie des appréciations sans l'assistant"},
    {"EcnAideAppreciationS2", "Un double-clic sur une case d'appréciation l'ouvre directement pour la saisie."},
    {"EcnAideAppreciationS3", "Tapez l'appréciation : le texte passe seul à la ligne."},
    {"EcnAideAppreciationS4", "Entrée ou un clic hors de la case gardent le texte, Echap l'abandonne."},
    {"EcnAideAppreciationS5", "La longueur permise dépend du nombre de rubriques que le modèle de bulletin affiche."},
    {"EcnAideAppreciationS6", "Effacer tout le texte puis valider supprime l'appréciation."},
    {"EcnAideAppreciationS7", "Une période clôturée n'accepte plus de saisie."},
    {"EcnAideAppreciationS8", "Sur le bulletin, la case en cours de saisie est peinte en jaune."},
    {"EcnAideAppreciationS9",
     "Pour retrouver l'assistant, décochez « Ne pas utiliser l'assistant de saisie » dans Paramètres, « Edition des appréciations »."},
    {"EcnAideAppreciationS10", "Cette même fenêtre garde la bibliothèque des appréciations modifiable."},
};

// N is deduced from the table, so a page grows with its table and no count has to be maintained.
// The table must hold at least the title, as entry 0 is read without a test.
template <std::size_t N>
QString TexteDePage(const LigneAide (&Lignes)[N]) {
  // Texts are escaped after translation because the label renders rich text: a "<" or "&" in a
  // translation would otherwise be taken as markup.
  QString html = QStringLiteral("<p><b>%1</b></p><ul>").arg(Traduire(Lignes[0].Cle, QString::fromUtf8(Lignes[0].Texte)).toHtmlEscaped());
  for (std::size_t i = 1; i < N; ++i)
    html += QStringLiteral("<li>%1</li>").arg(Traduire(Lignes[i].Cle, QString::fromUtf8(Lignes[i].Texte)).toHtmlEscaped());
  return html + QStringLiteral("</ul>");
}

}  // namespace

TFicheAideAppreciation::TFicheAideAppreciation(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FicheAideAppreciation"));
  setWindowTitle(Traduire("EcnAideAppreciationCaption", QStringLiteral("Aide")));
  resize(620, 360);
  // Both arrays follow the page numbers: the loop index is passed straight to AfficherPage, so
  // PageAvec has to be 0 and PageSans 1 for captions, object names and pages to agree.
  const char* const Cles[2] = {"EcnAideAppreciationAvec", "EcnAideAppreciationSans"};
  const char* const Legendes[2] = {"Saisie\navec\nl'assistant", "Saisie\nsans\nl'assistant"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(Traduire(Cles[i], QString::fromUtf8(Legendes[i])), this);
    b->setObjectName(i == PageAvec ? QStringLiteral("BtnAvecAssistant") : QStringLiteral("BtnSansAssistant"));
    // Buttons are 70 pixels high at a step of 80, so they start at 10 and 90 with a gap of 10.
    b->setGeometry(10, 10 + i * 80, 110, 70);
    QObject::connect(b, &QPushButton::clicked, this, [this, i] { AfficherPage(i); });
    BtnPages[static_cast<std::size_t>(i)] = b;
  }
  Texte = new QLabel(this);
  Texte->setObjectName(QStringLiteral("TexteAide"));
  Texte->setGeometry(130, 10, 480, 300);
  Texte->setWordWrap(true);
  Texte->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Texte->setTextFormat(Qt::RichText);
  BtnFermer = new QPushButton(Traduire("EcnAideAppreciationFermer", QStringLiteral("Fermer")), this);
  BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
  BtnFermer->setGeometry(520, 324, 90, 26);
  QObject::connect(BtnFermer, &QPushButton::clicked, this, &QDialog::accept);
  // Opens on the page matching the entry mode in force. It has to come after the label and both
  // buttons are created, since AfficherPage writes to them.
  AfficherPage(AssistantSaisieActif ? PageAvec : PageSans);
}

void TFicheAideAppreciation::AfficherPage(int Numero) {
  // A number other than PageSans falls back to PageAvec, so FPage holds one of the two valid
  // pages.
  FPage = Numero == PageSans ? PageSans : PageAvec;
  Texte->setText(FPage == PageAvec ? TexteDePage(LignesAvec) : TexteDePage(LignesSans));
  for (int i = 0; i < 2; ++i) {
    QPushButton* b = BtnPages[static_cast<std::size_t>(i)];
    QPalette p = b->palette();
    // Red marks the page being shown. The other button takes the application's own text colour
    // again, otherwise it would stay red after a change of page.
    p.setColor(QPalette::ButtonText, i == FPage ? QColor(Qt::red) : QApplication::palette().color(QPalette::ButtonText));
    b->setPalette(p);
  }
}

void AfficherAideAppreciation() {
  // The dialog lives on the stack and exec returns only once it is closed, so nothing has to be
  // freed. With no active window the parent is null and it opens as an independent window.
  TFicheAideAppreciation f(QApplication::activeWindow());
  f.exec();
}
