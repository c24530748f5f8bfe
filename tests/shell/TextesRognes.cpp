// The clipping walk over the program's screens, dialogs and print previews.
#include "TextesRognes.h"

#include "MarcheDesCommandes.h"

#include "EcnChoixDate.h"
#include "EcnMenus.h"
#include "EcnPrincipal.h"
#include "EcnVide.h"
#include "EcnLstProfesseur.h"
#include "EcnLstService.h"
#include "KalAffService.h"
#include "KalEleve.h"
#include "FichePrevoir.h"
#include "TailleEcran.h"
#include "TextesDessines.h"
#include "VCLListeColonnes.h"
#include "VekMessage.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextItem>
#include <QTimer>
#include <QToolTip>


#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace textes {

using commandes::Attendre;

namespace {


// Widgets of Qt that write their own texts (labels, buttons, tabs, item views...): their texts
// are looked at as labels, not as the program's drawing.
bool TexteDeQt(const QWidget* W) {
  // inherits() compares class names along the whole chain of base classes, so these few names also
  // take in their descendants: a QTableView is caught as "QAbstractItemView", a QCheckBox as
  // "QAbstractButton".
  static const char* const classes[] = {"QLabel", "QAbstractButton", "QLineEdit", "QComboBox", "QTabBar",
                                        "QAbstractSpinBox", "QGroupBox", "QMenu", "QMenuBar", "QStatusBar",
                                        "QProgressBar", "QDockWidget", "QAbstractItemView", "QTextEdit",
                                        "QPlainTextEdit", "QCalendarWidget"};
  // An item view paints on its viewport, a plain QWidget that matches no name of the list. The
  // walk therefore climbs to the parent from a viewport, and from nothing else: a program's widget
  // that merely sits inside a group box stays the program's own.
  for (const QWidget* w = W; w != nullptr; w = w->objectName() == u"qt_scrollarea_viewport" ? w->parentWidget() : nullptr)
    for (const char* c : classes)
      if (w->inherits(c)) return true;
  return false;
}

// Notes the texts a widget of the program writes past the drawing layer's helpers, and hands
// every text to the walk.
class TextesHorsRegle : public PeintureSansImage {
 public:
  explicit TextesHorsRegle(TextesRognes& Rognes) : Rognes(Rognes) {}
  // Every text goes to the walk first, whoever writes it, because the cells' contents are pieced
  // together from these calls. Only then are the helpers' texts and Qt's own left out of the
  // notes.
  void drawTextItem(const QPointF&, const QTextItem& Texte) override {
    Rognes.TexteEcrit(Texte.text());
    if (TexteSousLaRegle() || painter() == nullptr) return;
    // The device of the painter is the widget being painted, although the output is redirected
    // here. When it is no widget, w stays null and the text is still noted, with "?" as its place.
    const auto* w = dynamic_cast<const QWidget*>(painter()->device());
    if (w != nullptr && TexteDeQt(w)) return;
    // A scroll area's viewport is named by its area.
    const QWidget* nomme = w != nullptr && w->objectName() == u"qt_scrollarea_viewport" && w->parentWidget() != nullptr ? w->parentWidget() : w;
    Textes << QStringLiteral("« %1 » écrit hors des aides de dessin dans %2")
                  .arg(Texte.text(), nomme != nullptr ? QString::fromLatin1(nomme->metaObject()->className()) : QStringLiteral("?"));
  }
  // Filled during the render and read by Regarder once it is over.
  QStringList Textes;
  TextesRognes& Rognes;
};

// The screens of every area that the menus reach, each with every row of its resource list
// selected.
const char* const VuesDesMenus[] = {
    "MenuAfficherDonneesMatieres", "MenuAfficherDonneesProfesseurs", "MenuAfficherDonneesClassesListe",
    "MenuAfficherDonneesclassesFiche", "MenuAfficherDonneesGroupesListe", "MenuAfficherDonneesGroupesFiche",
    "MenuAfficherDonneesElevesListe", "MenuAfficherDonneesElevesFiche", "MenuAfficherServicesTousLesServices",
    "MenuAfficherServicesParProfesseurs", "MenuAfficherServicesParClasses", "MenuAfficherServicesParGoupes",
    "MenuAfficherServicesParEleves", "MenuAfficherNotesSaisieProf", "MenuAfficherNotesSaisieClasse",
    "MenuAfficherNotesSaisieGroupe", "MenuAfficherNotesReleveNotes", "MenuAfficherResultatsProfesseursMoyennes",
    "MenuAfficherResultatsProfesseursGraphes", "MenuAfficherResultatsClassesMoyennes",
    "MenuAfficherResultatsClassesGraphes", "MenuAfficherResultatsSimulations", "MenuAfficherResultatsEcartis",
    "MenuAfficherBulletinsMaquettes", "MenuAfficherBulletinsPersonnalisation", "MenuAfficherBulletinsBulletins",
    "MenuAfficherSaisieAppreciations"};

// The dialogs of the menus, each tab of each: the settings (the periods and their closing among
// them), the preferences, the consultation modes and the search of the bases.
const char* const DialoguesDesMenus[] = {"CmdGeneralites", "CmdGeneral", "CmdModeConsult", "Rechercherunebase"};

// What a text needs across: its letters' advance, a mnemonic's "&" left out.
int Avance(const QFontMetrics& Fm, const QString& Texte) {
  // The doubled "&&" is set aside as \x01 before the single "&" are removed, then comes back as
  // one "&": "Sa&isie && notes" is measured as "Saisie & notes". Removing the "&" first would lose
  // the one that is really drawn.
  return Fm.horizontalAdvance(QString(Texte).replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&'));
}

// Builds one line of the report: class, object name, text, then the width needed and the width
// available, both in pixels.
QString Rogne(const QWidget* W, const QString& Texte, int Besoin, int Place) {
  return QStringLiteral("%1 %2 « %3 » %4 px dans %5")
      .arg(QString::fromLatin1(W->metaObject()->className()), W->objectName(), Texte)
      .arg(Besoin)
      .arg(Place);
}

}  // namespace

// The texts of Qt's controls measured against the place their style gives them: the captions of
// check boxes, radio and push buttons, the tabs, the group boxes' titles, the values shown in
// the entry fields (dates among them) and the combos, and the titles of the list headers.
QStringList ControlesRognes(QWidget* Fenetre) {
  QStringList r;
  // Visibility is taken relative to the window, so the measures also hold for a window not yet on
  // the screen. Controls on the hidden page of a tab widget are left out, which is why a caller
  // must select each tab before looking.
  const auto vu = [Fenetre](const QWidget* W) { return W->isVisibleTo(Fenetre) && W->width() > 0; };
  for (QAbstractButton* b : Fenetre->findChildren<QAbstractButton*>()) {
    if (!vu(b) || b->text().isEmpty()) continue;
    // The buttons' own initStyleOption is protected, so the option is filled by hand with what the
    // style needs to place the contents.
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    o.icon = b->icon();
    o.iconSize = b->iconSize();
    QStyle::SubElement zone;
    // Each kind of button has its own contents rectangle, the indicator of a check box or radio
    // button being left out of it. Other buttons, tool buttons among them, are not measured here.
    if (qobject_cast<QCheckBox*>(b) != nullptr)
      zone = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(b) != nullptr)
      zone = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<QPushButton*>(b) != nullptr)
      zone = QStyle::SE_PushButtonContents;
    else
      continue;
    // The style may answer with a rectangle that passes the button's edges; only the part inside
    // the button can show text.
    const QRect z = b->style()->subElementRect(zone, &o, b).intersected(b->rect());
    // The icon shares the contents with the caption, with 4 pixels between them: an icon 16 pixels
    // wide adds 20 to the need.
    const int icone = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    const int besoin = Avance(b->fontMetrics(), b->text()) + icone;
    // A font higher than the button is noted too, even when the caption fits across; the line then
    // still quotes the widths.
    if (besoin > z.width() || b->fontMetrics().height() > b->height())
      r << Rogne(b, b->text(), besoin, z.width());
  }
  for (QTabBar* t : Fenetre->findChildren<QTabBar*>()) {
    if (!vu(t)) continue;
    for (int i = 0; i < t->count(); ++i) {
      if (!t->isTabVisible(i)) continue;
      QStyleOptionTab o;
      o.initFrom(t);
      o.shape = t->shape();
      o.text = t->tabText(i);
      // The style works out the text's place inside this rectangle, so it must be set before
      // subElementRect is asked.
      o.rect = t->tabRect(i);
      // A bar with scroll arrows shows its other tabs when scrolled to them.
      if (t->usesScrollButtons() && !t->rect().contains(o.rect)) continue;
      const QRect z = t->style()->subElementRect(QStyle::SE_TabBarTabText, &o, t);
      const int besoin = Avance(t->fontMetrics(), o.text);
      // A tab that ends past the bar's right edge is noted even when its text fits inside the tab
      // itself.
      if (besoin > z.width() || o.rect.right() > t->width()) r << Rogne(t, o.text, besoin, z.width());
    }
  }
  // A group box's title, by what Qt's own measure of it asks.
  for (QGroupBox* g : Fenetre->findChildren<QGroupBox*>()) {
    // With a layout, the minimum size hint also covers the layout's contents and would no longer
    // speak of the title alone, so such boxes are left out.
    if (!vu(g) || g->title().isEmpty() || g->layout() != nullptr) continue;
    const int besoin = g->minimumSizeHint().width();
    if (besoin > g->width()) r << Rogne(g, g->title(), besoin, g->width());
  }
  // An entry field scrolls a text longer than it: the values the program shows in it (a date,
  // a number, a read-only or disabled field, a combo's value) are read whole.
  for (QLineEdit* e : Fenetre->findChildren<QLineEdit*>()) {
    // Date and time editors derive from QAbstractSpinBox, so their inner line is recognised by its
    // parent. A free field the user can type in is not judged, as it scrolls.
    const bool valeur = !e->isEnabled() || e->isReadOnly() || qobject_cast<QAbstractSpinBox*>(e->parentWidget()) != nullptr ||
                        qobject_cast<QComboBox*>(e->parentWidget()) != nullptr;
    if (!vu(e) || e->displayText().isEmpty() || !valeur) continue;
    QStyleOptionFrame o;
    o.initFrom(e);
    // The style takes the line width off the contents; a field without a frame must give 0 or its
    // place would come out too small.
    o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
    // The line's own margin of 2 pixels a side, and the cursor's pixel after the text.
    const QRect z = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).marginsRemoved(e->textMargins()).adjusted(2, 0, -2, 0);
    const int besoin = e->fontMetrics().horizontalAdvance(e->displayText()) + 1 +
                       e->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, e);
    if (besoin > z.width()) r << Rogne(e, e->displayText(), besoin, z.width());
  }
  for (QComboBox* c : Fenetre->findChildren<QComboBox*>()) {
    // An editable combo shows its value in a line edit of its own, already measured by the loop
    // above.
    if (!vu(c) || c->isEditable() || c->currentText().isEmpty()) continue;
    QStyleOptionComboBox o;
    o.initFrom(c);
    o.editable = false;
    o.frame = c->hasFrame();
    o.currentText = c->currentText();
    const QRect z = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c).adjusted(1, 0, -1, 0);
    const int besoin = c->fontMetrics().horizontalAdvance(c->currentText());
    if (besoin > z.width()) r << Rogne(c, c->currentText(), besoin, z.width());
  }
  // A control with a text lies whole inside its containers and the window.
  for (QWidget* w : Fenetre->findChildren<QWidget*>()) {
    // A spin box counts whatever it shows. The line edit inside a spin box or a combo is left out,
    // since the outer control is checked in its place and would be reported twice.
    const auto* l = qobject_cast<QLabel*>(w);
    const auto* b = qobject_cast<QAbstractButton*>(w);
    const auto* c = qobject_cast<QComboBox*>(w);
    const auto* g = qobject_cast<QGroupBox*>(w);
    const auto* e = qobject_cast<QLineEdit*>(w);
    const bool texte = (l != nullptr && !l->text().isEmpty()) || (b != nullptr && !b->text().isEmpty()) ||
                       (c != nullptr && !c->currentText().isEmpty()) || qobject_cast<QAbstractSpinBox*>(w) != nullptr ||
                       (g != nullptr && !g->title().isEmpty()) ||
                       (e != nullptr && !e->text().isEmpty() && qobject_cast<QAbstractSpinBox*>(w->parentWidget()) == nullptr &&
                        qobject_cast<QComboBox*>(w->parentWidget()) == nullptr);
    if (!texte || !vu(w)) continue;
    QRect z = w->rect();
    const QWidget* cadre = nullptr;  // the first container that cuts it
    // Climbs from the control to the window, cutting the visible part by each container in turn.
    for (const QWidget* p = w; p != Fenetre && p->parentWidget() != nullptr; p = p->parentWidget()) {
      // z is in p's coordinates; adding p's position brings it into those of p's parent, where it
      // can be cut by that parent's rectangle. A label 100 pixels wide at x = 30 in a frame of 120
      // keeps 90 of them, and is reported as 90 seen of 100.
      const QRect avant = z.translated(p->pos());
      z = avant.intersected(p->parentWidget()->rect());
      if (cadre == nullptr && z != avant) cadre = p->parentWidget();
    }
    // Only the sizes are compared, since z has moved into another widget's coordinates on the way.
    // A control wholly outside a container comes out as 0 x 0.
    if (z.size() != w->size())
      r << QStringLiteral("%1 %2 coupé par son cadre %7 : %3 x %4 vus de %5 x %6")
               .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
               .arg(z.width())
               .arg(z.height())
               .arg(w->width())
               .arg(w->height())
               .arg(cadre != nullptr ? cadre->objectName() : QString());
  }
  // A caption or a label's text is not covered by a control beside it (nor runs under it).
  const auto texteOccupe = [](QWidget* W) -> QRect {
    if (auto* l = qobject_cast<QLabel*>(W)) {
      // Rich text cannot be measured with plain font metrics, and a label that shows a picture has
      // no text to cover. An empty rectangle tells the caller to skip the widget.
      if (l->text().isEmpty() || Qt::mightBeRichText(l->text()) || l->pixmap().isNull() == false) return {};
      const QRect zone = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
      const int drapeaux = Qt::TextShowMnemonic | (l->wordWrap() ? Qt::TextWordWrap : 0);
      // A wrapped text is measured in the label's width and grows downwards; one that does not
      // wrap gets a box of 1 << 20 pixels, wide enough never to limit it.
      QRect t = l->fontMetrics().boundingRect(QRect(0, 0, l->wordWrap() ? zone.width() : 1 << 20, 1 << 20), drapeaux, l->text());
      t.setWidth(l->wordWrap() ? t.width() : Avance(l->fontMetrics(), l->text()));
      // Places the text as the label's alignment does, no larger than the label's own zone, then
      // moves it into the parent's coordinates, the same as the siblings' geometry(). An overlap
      // with an empty part of the label is thus not reported.
      return QStyle::alignedRect(l->layoutDirection(), l->alignment(), t.size().boundedTo(zone.size()), zone).translated(l->pos());
    }
    auto* b = qobject_cast<QAbstractButton*>(W);
    // Among buttons, only check boxes and radio buttons have a caption standing free beside their
    // mark.
    if (b == nullptr || b->text().isEmpty() || (qobject_cast<QCheckBox*>(b) == nullptr && qobject_cast<QRadioButton*>(b) == nullptr))
      return {};
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    const QRect z = b->style()->subElementRect(
        qobject_cast<QCheckBox*>(b) != nullptr ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &o, b);
    const int h = b->fontMetrics().height();
    // The caption is centred in the height of its zone: a font of 14 pixels in a zone of 20 starts
    // 3 pixels down. The width is the caption's full need, not cut to the button.
    return QRect(z.left(), z.top() + (z.height() - h) / 2, Avance(b->fontMetrics(), b->text()), h).translated(b->pos());
  };
  for (QWidget* a : Fenetre->findChildren<QWidget*>()) {
    if (!vu(a) || a->parentWidget() == nullptr) continue;
    const QRect texte = texteOccupe(a);
    if (texte.isEmpty()) continue;
    // Only widgets with the same parent are compared, because their geometries share one
    // coordinate system.
    for (QObject* o : a->parentWidget()->children()) {
      auto* v = qobject_cast<QWidget*>(o);
      // Which of the two lies on top is not asked: any visible neighbour that meets the text is
      // noted. A child that is a window of its own has screen coordinates and is left out.
      if (v == nullptr || v == a || !vu(v) || v->isWindow() || !v->geometry().intersects(texte)) continue;
      r << QStringLiteral("%1 %2 « %3 » sous %4 %5")
               .arg(QString::fromLatin1(a->metaObject()->className()), a->objectName(),
                    qobject_cast<QLabel*>(a) != nullptr ? qobject_cast<QLabel*>(a)->text() : qobject_cast<QAbstractButton*>(a)->text(),
                    QString::fromLatin1(v->metaObject()->className()), v->objectName());
    }
  }
  for (QHeaderView* h : Fenetre->findChildren<QHeaderView*>()) {
    if (!vu(h) || h->model() == nullptr) continue;
    // The style keeps its header margin on both sides of a title, hence twice.
    const int marge = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int i = 0; i < h->count(); ++i) {
      if (h->isSectionHidden(i)) continue;
      const QString titre = h->model()->headerData(i, h->orientation()).toString();
      const int besoin = h->fontMetrics().horizontalAdvance(titre) + marge;
      if (!titre.isEmpty() && besoin > h->sectionSize(i)) r << Rogne(h, titre, besoin, h->sectionSize(i));
    }
  }
  return r;
}

// The line carries the place set by the last Regarder, through Noter.
void TextesRognes::TexteRogne(const QString& Texte, const QRect& R, int Largeur) {
  Noter(QStringLiteral("« %1 » %2 px dans %3 x %4").arg(Texte).arg(Largeur).arg(R.width()).arg(R.height()));
}

// Called with a list to open a cell and with null to close it. The student and the service are
// read at the closing, from the records then current in the tables, so the close must come before
// the tables move to another row.
void TextesRognes::CelluleDessinee(const void* Liste, int Colonne, int Ligne) {
  CelluleOuverte = Liste != nullptr;
  if (CelluleOuverte) {
    Cellules.push_back({Liste, Colonne, Ligne, {}});
  } else if (!Cellules.empty()) {
    Cellule& c = Cellules.back();
    if (TableEleves != nullptr) {
      // A student named by the cell itself goes before the table's current record.
      const uint32_t e = c.Nomme != 0 ? c.Nomme : NumeroEnregistrement(TableEleves);
      // Only a number with a stored record is kept; RegarderEleves relies on this when it reads
      // the record without a test.
      if (e != 0 && EnregistrementStocke(TableEleves, e) != nullptr) c.Eleve = e;
    }
    if (ListesServices.count(c.Liste) != 0 && ListeServicesCourante != nullptr && ListeServicesCourante->Lignes != nullptr &&
        NumeroEnregistrement(ListeServicesCourante->Lignes) != 0) {
      const TypeLigneService l = *ListeServicesCourante->Lignes;
      c.Service = l.Service;
      // A main line stands under no heading and gets 0; the others keep their parent service,
      // which RegarderServices uses to tell apart equal texts under different headings.
      c.SousLe = l.LignePrincipale != 0 ? 0 : l.ServiceParent;
    }
  }
}

// A cell may be written in several pieces, such as the lines of a wrapped text; they are joined in
// the order drawn. Texts outside an open cell are dropped.
void TextesRognes::TexteEcrit(const QString& Texte) {
  if (CelluleOuverte && !Cellules.empty()) Cellules.back().Texte += Texte;
}

// A row of a list names its student in the cells whose text begins as his name or first names
// do (a cut keeps the start); two rows of one list whose naming cells read alike name two
// students as one.
void TextesRognes::RegarderEleves() {
  std::map<std::pair<const void*, int>, std::pair<uint32_t, QString>> lignes;  // (list, row) -> student, naming texts
  // Rows whose naming cells point to different students. They cannot be tied to one student, so
  // they are kept out of the comparison.
  std::set<std::pair<const void*, int>> douteuses;
  for (const Cellule& c : Cellules) {
    if (c.Eleve == 0 || c.Texte.trimmed().isEmpty()) continue;
    const auto* e = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, c.Eleve));
    const QString texte = c.Texte.trimmed().toCaseFolded();
    const QString nom = e->Nom.EnQString().toCaseFolded(), prenoms = e->Prenoms.EnQString().toCaseFolded();
    // Four letters are enough to recognise a name cut short in its column. left(4) gives the whole
    // of a shorter name, so a name of two letters is compared on those two.
    const bool nomme = (!nom.isEmpty() && texte.startsWith(nom.left(4))) || (!prenoms.isEmpty() && texte.startsWith(prenoms.left(4)));
    if (!nomme) continue;
    auto& [eleve, textes] = lignes[{c.Liste, c.Ligne}];
    // A new entry of the map holds student 0, so the first naming cell of a row never makes it
    // doubtful.
    if (eleve != 0 && eleve != c.Eleve) douteuses.insert({c.Liste, c.Ligne});
    eleve = c.Eleve;
    // The separator keeps the columns apart: without it "AB" then "C" would read like "A" then
    // "BC".
    textes += c.Texte.trimmed() + QStringLiteral(" | ");
  }
  std::map<std::pair<const void*, QString>, std::set<uint32_t>> parTexte;
  for (const auto& [ligne, eleveEtTextes] : lignes)
    if (douteuses.count(ligne) == 0) parTexte[{ligne.first, eleveEtTextes.second}].insert(eleveEtTextes.first);
  for (const auto& [texte, eleves] : parTexte) {
    // The set holds student numbers, so one student listed on several rows counts once and is not
    // noted. chopped(3) below takes off the last " | ".
    if (eleves.size() < 2) continue;
    QStringList numeros;
    for (uint32_t e : eleves) numeros << QString::number(e);
    Noter(QStringLiteral("« %1 » montré pour les élèves %2").arg(texte.second.chopped(3), numeros.join(u", ")));
  }
}

// A service list's row shows its service by all its texts, under the heading it is listed under:
// two rows of one list read alike under one heading show two services as one.
void TextesRognes::RegarderServices() {
  struct Ligne {
    uint32_t Service = 0, SousLe = 0;
    QString Textes;
  };
  std::map<std::pair<const void*, int>, Ligne> lignes;
  for (const Cellule& c : Cellules) {
    if (c.Service == 0) continue;
    Ligne& l = lignes[{c.Liste, c.Ligne}];
    if (l.Service != 0 && l.Service != c.Service)
      Noter(QStringLiteral("une ligne montre les services %1 et %2").arg(l.Service).arg(c.Service));
    l.Service = c.Service;
    l.SousLe = c.SousLe;
    // Unlike for the students, empty cells are added as well, so the same word in two different
    // columns gives two different texts.
    l.Textes += c.Texte.trimmed() + QStringLiteral(" | ");
  }
  std::map<std::tuple<const void*, uint32_t, QString>, std::set<uint32_t>> parTexte;
  // The heading is part of the key: equal rows under two headings are not confused with each
  // other.
  for (const auto& [ligne, l] : lignes) parTexte[{ligne.first, l.SousLe, l.Textes}].insert(l.Service);
  for (const auto& [texte, services] : parTexte) {
    if (services.size() < 2) continue;
    QStringList numeros;
    for (uint32_t s : services) numeros << QString::number(s);
    Noter(QStringLiteral("« %1 » montré pour les services %2").arg(std::get<2>(texte).chopped(3), numeros.join(u", ")));
  }
}

// The order matters: the place and the emptied records must be ready before the render, which
// fills them, and the comparisons can only come after it. Nothing of one look is carried into the
// next except Textes, which gathers the notes of the whole walk.
void TextesRognes::Regarder(QWidget* Fenetre, const QString& Lieu) {
  Ou = Lieu;
  Coupes.clear();
  Cellules.clear();
  CelluleOuverte = false;
  ListesServices.clear();
  // The service lists must be known before the render, since CelluleDessinee reads a service only
  // for cells of a list in this set.
  for (const QWidget* w : Fenetre->findChildren<QWidget*>())
    if (const auto* l = dynamic_cast<const TVekStringList*>(w); l != nullptr && l->NumeroColonne(QStringLiteral("ColServiceMatiere")) > 0)
      ListesServices.insert(l);
  TextesHorsRegle support(*this);
  Fenetre->render(&support);
  // Closes a cell the drawing may have left open, so that a later text is not added to it.
  CelluleOuverte = false;
  for (const QString& t : support.Textes) Noter(t);
  RegarderEleves();
  RegarderServices();
  for (const auto& [colonne, visibles] : Coupes)
    for (const auto& [visible, entiers] : visibles)
      if (entiers.size() > 1)
        Noter(QStringLiteral("« %1 » montré pour %2").arg(visible, QStringList(entiers.begin(), entiers.end()).join(u" / ")));
  for (const QString& t : ControlesRognes(Fenetre)) Noter(t);
  for (const QLabel* l : Fenetre->findChildren<QLabel*>()) {
    if (!l->isVisibleTo(Fenetre) || l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
    const QRect zone = l->contentsRect();
    if (zone.width() <= 0) continue;
    const QFontMetrics fm = l->fontMetrics();
    const int drapeaux = Qt::TextShowMnemonic | (l->wordWrap() ? Qt::TextWordWrap : 0);
    QRect texte = fm.boundingRect(QRect(0, 0, l->wordWrap() ? zone.width() : 1 << 20, 1 << 20), drapeaux, l->text());
    // A line is clipped by what its letters advance, not by the rounding up of its box.
    if (!l->wordWrap()) texte.setWidth(fm.horizontalAdvance(l->text()));
    // The leading is space between lines that nothing is drawn in: a box of 17 pixels with 2 of
    // leading still fits in 15.
    if (texte.width() > zone.width() || texte.height() - fm.leading() > zone.height())
      Noter(QStringLiteral("étiquette %1 « %2 » %3 x %4 dans %5 x %6")
                .arg(l->objectName(), l->text())
                .arg(texte.width())
                .arg(texte.height())
                .arg(zone.width())
                .arg(zone.height()));
  }
}

void TextesRognes::Noter(const QString& Texte) {
  const QString t = Ou + QStringLiteral(" : ") + Texte;
  // The place is part of the comparison, so the same text is noted once for each place where it is
  // cut.
  if (!Textes.contains(t)) Textes << t;
}

void ListesLisiblesAPart(QWidget* Fenetre, const QString& Lieu) {
  for (TVekStringList* L : Fenetre->findChildren<TVekStringList*>()) {
    if (!L->isVisible()) continue;
    // Keeps the texts the viewport draws, so that what is read below is what the user sees and not
    // what the list stores.
    const TextesDessines textes(L->viewport());
    const QRect vue = L->viewport()->rect();
    for (int32_t c = 0; c < L->ColCount(); ++c) {
      // One map per column: the same words in two columns are not a confusion.
      std::map<QString, QString> lus;
      for (int32_t r = L->FixedRows(); r < L->RowCount(); ++r) {
        const QRect cellule = L->CellRect(c, r);
        if (!vue.intersects(cellule)) continue;
        const QString vu = textes.Dans(cellule);
        if (vu.isEmpty()) continue;
        const QString coupe = L->TexteEntierCellule(c, r);
        // An empty answer from the list is taken as "not cut", and the drawn text is then the
        // whole one.
        const QString entier = coupe.isEmpty() ? vu : coupe;
        // emplace keeps the first whole text seen for these words. A later row with the same words
        // passes only if its whole text is the same.
        const auto [lu, nouveau] = lus.emplace(vu, entier);
        EXPECT_TRUE(nouveau || lu->second == entier) << Lieu.toStdString() << " : « " << vu.toStdString() << " » pour "
                                                     << lu->second.toStdString() << " et " << entier.toStdString();
        if (coupe.isEmpty()) continue;
        const QPoint milieu = cellule.center();
        // The tooltip is asked for by an event sent straight to the viewport, at the cell's
        // centre, without moving the mouse or waiting for the hover delay.
        QHelpEvent survol(QEvent::ToolTip, milieu, L->viewport()->mapToGlobal(milieu));
        QApplication::sendEvent(L->viewport(), &survol);
        EXPECT_EQ(QToolTip::text(), coupe) << Lieu.toStdString();
      }
    }
  }
  // QToolTip is shared by the application; a tip left open would stay over the next view.
  QToolTip::hideText();
}

void RegarderDialogues(TextesRognes& Rognes, const QString& Format, const std::function<void(QDialog*, const QString&)>& Voir) {
  for (const char* dialogue : DialoguesDesMenus) {
    QAction* a = FicheMenus->Element(dialogue);
    ASSERT_NE(a, nullptr) << dialogue;
    if (!a->isEnabled()) continue;
    // Triggering the action blocks while the modal dialog is open, so the look is taken from a
    // timer that ticks inside the dialog's own event loop. It must be started before trigger().
    QTimer regard;
    regard.setInterval(10);
    QObject::connect(&regard, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // The first ticks may come before the dialog is shown; they do nothing and the next one
      // tries again.
      if (d == nullptr || !d->isVisible()) return;
      const QString lieu = Format + QString::fromLatin1(dialogue);
      const auto regarder = [&](const QString& Lieu) {
        Rognes.Regarder(d, Lieu);
        if (Voir) Voir(d, Lieu);
      };
      if (auto* onglets = d->findChild<QTabWidget*>()) {
        for (int i = 0; i < onglets->count(); ++i) {
          if (!onglets->isTabVisible(i)) continue;
          // The page must be the current one to be looked at: the controls of hidden pages are
          // skipped by the checks.
          onglets->setCurrentIndex(i);
          regarder(lieu + QStringLiteral(" / ") + onglets->tabText(i));
        }
      } else {
        regarder(lieu);
      }
      // Closes the dialog without accepting it, which ends its loop and lets trigger() return.
      d->reject();
    });
    regard.start();
    a->trigger();
    regard.stop();
    Attendre(20);
  }
}

void Parcourir(TextesRognes& Rognes) {
  struct Passe {
    QSize Taille;
    bool Petites;
  };
  // The ASSERT macros leave the function at once; this destructor gives the small fonts back on
  // that way out too, so that the next test does not start with the large ones.
  struct RemettrePolices {
    ~RemettrePolices() { PetitesPolices = true; }
  } remettre;
  for (const Passe passe : {Passe{QSize(1280, 1024), true}, Passe{QSize(1024, 768), true}, Passe{QSize(1024, 768), false}}) {
    const QSize taille = passe.Taille;
    PetitesPolices = passe.Petites;
    // Qt sends no resize event for a size that does not change. Going one pixel smaller first
    // forces a new layout in the pass where only the fonts differ.
    EcranPrincipal->resize(taille - QSize(1, 1));
    Attendre(20);
    EcranPrincipal->resize(taille);
    Attendre(20);
    const QString format =
        QStringLiteral("%1x%2%3 ").arg(taille.width()).arg(taille.height()).arg(passe.Petites ? QString() : QStringLiteral(" grandes polices"));
    for (const char* vue : VuesDesMenus) {
      QAction* a = FicheMenus->Element(vue);
      ASSERT_NE(a, nullptr) << vue;
      if (!a->isEnabled()) continue;
      a->trigger();
      Attendre(20);
      FicheMenus->GererInactivite();
      QAction* tout = FicheMenus->Element("CmdToutSelectionner");
      if (tout != nullptr && tout->isVisible() && tout->isEnabled()) {
        tout->trigger();
        Attendre(20);
        FicheMenus->GererInactivite();
      }
      // Where the view lists services, its first one picked, so that the view shows its students.
      if (FicheListeServicesSelection != nullptr && FicheListeServicesSelection->ListeServicesSelection->isVisible()) {
        TVekStringList* services = FicheListeServicesSelection->ListeServicesSelection->Liste();
        // The fixed rows are the header, so the first row of data has the index FixedRows() and
        // exists only if the list has more rows than that.
        if (services->RowCount() > services->FixedRows()) {
          commandes::CliquerLigne(services, services->FixedRows());
          Attendre(20);
          FicheMenus->GererInactivite();
        }
      }
      Rognes.Regarder(EcranPrincipal, format + QString::fromLatin1(vue));
      // A teacher's results show his students when he is the only one selected.
      if (QByteArray(vue).startsWith("MenuAfficherResultatsProfesseurs") && FicheListeProfesseurs != nullptr &&
          FicheListeProfesseurs->ListeProfesseurs->isVisible()) {
        TVekStringList* professeurs = FicheListeProfesseurs->ListeProfesseurs->Liste();
        if (professeurs->RowCount() > professeurs->FixedRows()) {
          commandes::CliquerLigne(professeurs, professeurs->FixedRows());
          Attendre(20);
          FicheMenus->GererInactivite();
          // The place has its own ending, so these notes stay distinct from those of the view with
          // all the teachers selected.
          Rognes.Regarder(EcranPrincipal, format + QString::fromLatin1(vue) + QStringLiteral(" d'un professeur"));
        }
      }
    }
  }
  PetitesPolices = true;
  EcranPrincipal->resize(1024, 768);
  Attendre(20);
  // The dialogs with the display's fonts and with its larger ones.
  RegarderDialogues(Rognes, QString());
  {
    GardeGrandesPolices polices;
    RegarderDialogues(Rognes, QStringLiteral("1024x768 grandes polices "));
  }
  // The first page of each print engine the views offer, in the preview: the print dialog is
  // looked at, its preview asked for, the page looked at, and the preview and dialog closed.
  for (const char* vue : VuesDesMenus) {
    // The first walk has already stopped the function if one of these actions did not exist.
    QAction* a = FicheMenus->Element(vue);
    if (!a->isEnabled()) continue;
    a->trigger();
    Attendre(20);
    FicheMenus->GererInactivite();
    QAction* imprimer = FicheMenus->Element("CmdImpressionContexte");
    if (imprimer == nullptr || !imprimer->isVisible() || !imprimer->isEnabled()) continue;
    // Remembers that this view's preview was asked for: the print dialog, when met again
    // afterwards, is closed instead of opening a second one.
    bool apercu = false;
    QTimer regard;
    regard.setInterval(10);
    QObject::connect(&regard, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !modal->isVisible()) return;
      if (auto* page = qobject_cast<TFichePrevoir*>(modal)) {
        Rognes.Regarder(page, QStringLiteral("aperçu ") + QString::fromLatin1(vue));
        page->BtnTerminer->click();
      } else if (auto* m = dynamic_cast<TVekMessageForm*>(modal)) {
        QTest::keyClick(m, Qt::Key_Escape);
      } else if (auto* d = qobject_cast<QDialog*>(modal)) {
        QPushButton* prevoir = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>())
          if (b->isVisible() && b->isEnabled() && b->text().remove(u'&').startsWith(QString::fromUtf8("Aperçu"))) prevoir = b;
        // A print dialog without a usable preview button is closed without being looked at.
        if (!apercu && prevoir != nullptr) {
          // Set before the click, so that it already holds for any tick that finds the dialog
          // again.
          apercu = true;
          Rognes.Regarder(d, QStringLiteral("impression ") + QString::fromLatin1(vue));
          prevoir->click();
        } else {
          d->reject();
        }
      }
    });
    regard.start();
    imprimer->trigger();
    regard.stop();
    Attendre(20);
  }
  // The calendar of the absence dates.
  {
    TFicheChoixDate date;
    date.show();
    Attendre(20);
    Rognes.Regarder(&date, QStringLiteral("Choix de la date"));
    // Its weekday names, written by the calendar's own view in a day's column.
    auto* vue = date.findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(vue, nullptr);
    for (int c = 0; c < vue->model()->columnCount(); ++c) {
      // The calendar's model keeps the weekday names in its row 0, above the days.
      const QModelIndex jour = vue->model()->index(0, c);
      const QString nom = jour.data(Qt::DisplayRole).toString();
      const QVariant police = jour.data(Qt::FontRole);
      const QFontMetrics fm(police.isValid() ? police.value<QFont>() : vue->font());
      // Asks for 8 pixels beside the letters: a name 24 pixels wide needs a column of at least 32.
      EXPECT_LE(fm.horizontalAdvance(nom) + 8, vue->columnWidth(c)) << nom.toStdString();
    }
  }
}

}  // namespace textes
