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
#include "TextesDessines.h"
#include "VCLListeColonnes.h"
#include "VekMessage.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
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
  static const char* const classes[] = {"QLabel", "QAbstractButton", "QLineEdit", "QComboBox", "QTabBar",
                                        "QAbstractSpinBox", "QGroupBox", "QMenu", "QMenuBar", "QStatusBar",
                                        "QProgressBar", "QDockWidget", "QAbstractItemView", "QTextEdit",
                                        "QPlainTextEdit", "QCalendarWidget"};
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
  void drawTextItem(const QPointF&, const QTextItem& Texte) override {
    Rognes.TexteEcrit(Texte.text());
    if (TexteSousLaRegle() || painter() == nullptr) return;
    const auto* w = dynamic_cast<const QWidget*>(painter()->device());
    if (w != nullptr && TexteDeQt(w)) return;
    // A scroll area's viewport is named by its area.
    const QWidget* nomme = w != nullptr && w->objectName() == u"qt_scrollarea_viewport" && w->parentWidget() != nullptr ? w->parentWidget() : w;
    Textes << QStringLiteral("« %1 » écrit hors des aides de dessin dans %2")
                  .arg(Texte.text(), nomme != nullptr ? QString::fromLatin1(nomme->metaObject()->className()) : QStringLiteral("?"));
  }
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
// them), the preferences and the consultation modes.
const char* const DialoguesDesMenus[] = {"CmdGeneralites", "CmdGeneral", "CmdModeConsult"};

}  // namespace

void TextesRognes::TexteRogne(const QString& Texte, const QRect& R, int Largeur) {
  Noter(QStringLiteral("« %1 » %2 px dans %3 x %4").arg(Texte).arg(Largeur).arg(R.width()).arg(R.height()));
}

void TextesRognes::CelluleDessinee(const void* Liste, int Colonne, int Ligne) {
  CelluleOuverte = Liste != nullptr;
  if (CelluleOuverte) {
    Cellules.push_back({Liste, Colonne, Ligne, {}});
  } else if (!Cellules.empty()) {
    Cellule& c = Cellules.back();
    if (TableEleves != nullptr) {
      const uint32_t e = c.Nomme != 0 ? c.Nomme : NumeroEnregistrement(TableEleves);
      if (e != 0 && EnregistrementStocke(TableEleves, e) != nullptr) c.Eleve = e;
    }
    if (ListesServices.count(c.Liste) != 0 && ListeServicesCourante != nullptr && ListeServicesCourante->Lignes != nullptr &&
        NumeroEnregistrement(ListeServicesCourante->Lignes) != 0) {
      const TypeLigneService l = *ListeServicesCourante->Lignes;
      c.Service = l.Service;
      c.SousLe = l.LignePrincipale != 0 ? 0 : l.ServiceParent;
    }
  }
}

void TextesRognes::TexteEcrit(const QString& Texte) {
  if (CelluleOuverte && !Cellules.empty()) Cellules.back().Texte += Texte;
}

// A row of a list names its student in the cells whose text begins as his name or first names
// do (a cut keeps the start); two rows of one list whose naming cells read alike name two
// students as one.
void TextesRognes::RegarderEleves() {
  std::map<std::pair<const void*, int>, std::pair<uint32_t, QString>> lignes;  // (list, row) -> student, naming texts
  std::set<std::pair<const void*, int>> douteuses;
  for (const Cellule& c : Cellules) {
    if (c.Eleve == 0 || c.Texte.trimmed().isEmpty()) continue;
    const auto* e = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, c.Eleve));
    const QString texte = c.Texte.trimmed().toCaseFolded();
    const QString nom = e->Nom.EnQString().toCaseFolded(), prenoms = e->Prenoms.EnQString().toCaseFolded();
    const bool nomme = (!nom.isEmpty() && texte.startsWith(nom.left(4))) || (!prenoms.isEmpty() && texte.startsWith(prenoms.left(4)));
    if (!nomme) continue;
    auto& [eleve, textes] = lignes[{c.Liste, c.Ligne}];
    if (eleve != 0 && eleve != c.Eleve) douteuses.insert({c.Liste, c.Ligne});
    eleve = c.Eleve;
    textes += c.Texte.trimmed() + QStringLiteral(" | ");
  }
  std::map<std::pair<const void*, QString>, std::set<uint32_t>> parTexte;
  for (const auto& [ligne, eleveEtTextes] : lignes)
    if (douteuses.count(ligne) == 0) parTexte[{ligne.first, eleveEtTextes.second}].insert(eleveEtTextes.first);
  for (const auto& [texte, eleves] : parTexte) {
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
    l.Textes += c.Texte.trimmed() + QStringLiteral(" | ");
  }
  std::map<std::tuple<const void*, uint32_t, QString>, std::set<uint32_t>> parTexte;
  for (const auto& [ligne, l] : lignes) parTexte[{ligne.first, l.SousLe, l.Textes}].insert(l.Service);
  for (const auto& [texte, services] : parTexte) {
    if (services.size() < 2) continue;
    QStringList numeros;
    for (uint32_t s : services) numeros << QString::number(s);
    Noter(QStringLiteral("« %1 » montré pour les services %2").arg(std::get<2>(texte).chopped(3), numeros.join(u", ")));
  }
}

void TextesRognes::Regarder(QWidget* Fenetre, const QString& Lieu) {
  Ou = Lieu;
  Coupes.clear();
  Cellules.clear();
  CelluleOuverte = false;
  ListesServices.clear();
  for (const QWidget* w : Fenetre->findChildren<QWidget*>())
    if (const auto* l = dynamic_cast<const TVekStringList*>(w); l != nullptr && l->NumeroColonne(QStringLiteral("ColServiceMatiere")) > 0)
      ListesServices.insert(l);
  TextesHorsRegle support(*this);
  Fenetre->render(&support);
  CelluleOuverte = false;
  for (const QString& t : support.Textes) Noter(t);
  RegarderEleves();
  RegarderServices();
  for (const auto& [colonne, visibles] : Coupes)
    for (const auto& [visible, entiers] : visibles)
      if (entiers.size() > 1)
        Noter(QStringLiteral("« %1 » montré pour %2").arg(visible, QStringList(entiers.begin(), entiers.end()).join(u" / ")));
  for (const QLabel* l : Fenetre->findChildren<QLabel*>()) {
    if (!l->isVisibleTo(Fenetre) || l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
    const QRect zone = l->contentsRect();
    if (zone.width() <= 0) continue;
    const QFontMetrics fm = l->fontMetrics();
    const int drapeaux = Qt::TextShowMnemonic | (l->wordWrap() ? Qt::TextWordWrap : 0);
    QRect texte = fm.boundingRect(QRect(0, 0, l->wordWrap() ? zone.width() : 1 << 20, 1 << 20), drapeaux, l->text());
    // A line is clipped by what its letters advance, not by the rounding up of its box.
    if (!l->wordWrap()) texte.setWidth(fm.horizontalAdvance(l->text()));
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
  if (!Textes.contains(t)) Textes << t;
}

void ListesLisiblesAPart(QWidget* Fenetre, const QString& Lieu) {
  for (TVekStringList* L : Fenetre->findChildren<TVekStringList*>()) {
    if (!L->isVisible()) continue;
    const TextesDessines textes(L->viewport());
    const QRect vue = L->viewport()->rect();
    for (int32_t c = 0; c < L->ColCount(); ++c) {
      std::map<QString, QString> lus;
      for (int32_t r = L->FixedRows(); r < L->RowCount(); ++r) {
        const QRect cellule = L->CellRect(c, r);
        if (!vue.intersects(cellule)) continue;
        const QString vu = textes.Dans(cellule);
        if (vu.isEmpty()) continue;
        const QString coupe = L->TexteEntierCellule(c, r);
        const QString entier = coupe.isEmpty() ? vu : coupe;
        const auto [lu, nouveau] = lus.emplace(vu, entier);
        EXPECT_TRUE(nouveau || lu->second == entier) << Lieu.toStdString() << " : « " << vu.toStdString() << " » pour "
                                                     << lu->second.toStdString() << " et " << entier.toStdString();
        if (coupe.isEmpty()) continue;
        const QPoint milieu = cellule.center();
        QHelpEvent survol(QEvent::ToolTip, milieu, L->viewport()->mapToGlobal(milieu));
        QApplication::sendEvent(L->viewport(), &survol);
        EXPECT_EQ(QToolTip::text(), coupe) << Lieu.toStdString();
      }
    }
  }
  QToolTip::hideText();
}

void Parcourir(TextesRognes& Rognes) {
  struct Passe {
    QSize Taille;
    bool Petites;
  };
  struct RemettrePolices {
    ~RemettrePolices() { PetitesPolices = true; }
  } remettre;
  for (const Passe passe : {Passe{QSize(1280, 1024), true}, Passe{QSize(1024, 768), true}, Passe{QSize(1024, 768), false}}) {
    const QSize taille = passe.Taille;
    PetitesPolices = passe.Petites;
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
          Rognes.Regarder(EcranPrincipal, format + QString::fromLatin1(vue) + QStringLiteral(" d'un professeur"));
        }
      }
    }
  }
  PetitesPolices = true;
  EcranPrincipal->resize(1024, 768);
  Attendre(20);
  {
    // The dialogs, looked at once shown, then cancelled.
    for (const char* dialogue : DialoguesDesMenus) {
      QAction* a = FicheMenus->Element(dialogue);
      ASSERT_NE(a, nullptr) << dialogue;
      if (!a->isEnabled()) continue;
      QTimer regard;
      regard.setInterval(10);
      QObject::connect(&regard, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d == nullptr || !d->isVisible()) return;
        if (auto* onglets = d->findChild<QTabWidget*>()) {
          for (int i = 0; i < onglets->count(); ++i) {
            onglets->setCurrentIndex(i);
            Rognes.Regarder(d, QString::fromLatin1(dialogue) + QStringLiteral(" / ") + onglets->tabText(i));
          }
        } else {
          Rognes.Regarder(d, QString::fromLatin1(dialogue));
        }
        d->reject();
      });
      regard.start();
      a->trigger();
      regard.stop();
      Attendre(20);
    }
  }
  // The first page of each print engine the views offer, in the preview: the print dialog is
  // looked at, its preview asked for, the page looked at, and the preview and dialog closed.
  for (const char* vue : VuesDesMenus) {
    QAction* a = FicheMenus->Element(vue);
    if (!a->isEnabled()) continue;
    a->trigger();
    Attendre(20);
    FicheMenus->GererInactivite();
    QAction* imprimer = FicheMenus->Element("CmdImpressionContexte");
    if (imprimer == nullptr || !imprimer->isVisible() || !imprimer->isEnabled()) continue;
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
        if (!apercu && prevoir != nullptr) {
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
      const QModelIndex jour = vue->model()->index(0, c);
      const QString nom = jour.data(Qt::DisplayRole).toString();
      const QVariant police = jour.data(Qt::FontRole);
      const QFontMetrics fm(police.isValid() ? police.value<QFont>() : vue->font());
      EXPECT_LE(fm.horizontalAdvance(nom) + 8, vue->columnWidth(c)) << nom.toStdString();
    }
  }
}

}  // namespace textes
