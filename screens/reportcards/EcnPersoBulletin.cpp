/*
 * Edits how the subjects of one class are ordered, grouped and detailed on its report card, in a
 * grid with one row per line of TableLignesPerso. The current record of that table is the state
 * everything shares: drawing, selection and commands first move it to a row and then read its
 * fields, so code that moves it must put it back if its caller still reads it. A command first
 * makes the class current with AllerClasse, notes the keys of the selected lines, changes the
 * data, then resizes the rows and selects the same keys again. The free functions at the end show,
 * resize, refresh and hide the panel; AfficherPersoBulletin has to come first.
 */
#include "EcnPersoBulletin.h"

#include "AjustementTexte.h"

#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnLstSelection.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalAffService.h"
#include "KalBulletin.h"
#include "KalClasse.h"
#include "KalFichier.h"
#include "KalPersoBulletin.h"
#include "KalPersoBulletinChoix.h"
#include "KalShell.h"
#include "KalSurMatiere.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TFichePersoBulletin* FichePersoBulletin = nullptr;

namespace {

// Kept apart from the pointer because the window can outlive its display: after hiding, it waits
// for its deferred release while this is already false.
bool PersoAffiche = false;

// Title row of the grid.
constexpr int32_t LignesFixes = 1;
// A click this close to the list's left edge falls on the group band.
constexpr int LargeurBandeClic = 20;
constexpr uint32_t Gris = 0xE1E1E1;

// Height of one text line in pixels. Row heights and drawing both use it, so they must go on
// sharing it or the texts would leave their rows.
int HauteurLigne() { return ClasseHauteurEcran >= 4 ? 16 : 14; }

// The line shown on a grid row, left current; false when none.
bool AllerLigne(const TVekCustomList* L, int32_t ARow) {
  // Title rows are refused; the first row under them is position 1 of index 1. With one fixed row,
  // grid row 3 gives position 3 - 1 + 1 = 3.
  if (TableLignesPerso == nullptr || ARow < L->FixedRows()) return false;
  AllerAPosition(TableLignesPerso, 1, static_cast<uint32_t>(ARow - L->FixedRows() + 1));
  return StatutTable > 0;
}

// The grid row of a line, -1 when none.
int32_t RangeeDeLigne(const TVekCustomList* L, uint32_t Ligne) {
  // The inverse of AllerLigne. It leaves the table on the line it looked up, so a caller that
  // needs the former record must save it.
  if (TableLignesPerso == nullptr || Ligne == 0) return -1;
  AllerAEnregistrement(TableLignesPerso, Ligne);
  if (StatutTable != StatutTrouve) return -1;
  return static_cast<int32_t>(PositionDansIndex(TableLignesPerso, 1)) + L->FixedRows() - 1;
}

// Sized in pixels, not points, so the text fits the fixed line heights whatever the screen's
// resolution.
QFont Police(int Hauteur, bool Gras, bool Italique = false) {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(Hauteur);
  f.setBold(Gras);
  f.setItalic(Italique);
  return f;
}

void Ecrire(QPainter* p, const QRect& R, const QString& T, const QFont& F, Qt::Alignment A, QColor Encre = Qt::black) {
  if (T.isEmpty()) return;
  p->setFont(F);
  p->setPen(Encre);
  EcrireTexteAligne(*p, R.adjusted(2, 0, -2, 0), static_cast<int>(A | Qt::AlignVCenter | Qt::TextSingleLine), T);
}

// Line i (from 0) of a row.
QRect RectLigne(const QRect& R, int i) {
  const int h = HauteurLigne();
  return QRect(R.left(), R.top() + 1 + i * h, R.width(), h);
}

void Fond(QPainter* p, const QRect& R, TListVekDrawState Etat, QColor Couleur = Qt::white) {
  // The selection colour wins over the colour the cell asks for, so a selected grey cell loses its
  // grey.
  p->fillRect(R, (Etat & gdSelected) != 0 ? QColor(0xE0, 0xE0, 0xFF) : Couleur);
}

// The green tick of the two option columns.
const QImage& CocheVerte() {
  // Drawn once, at the first call, then shared by the grid cells and the two help labels.
  static const QImage image = [] {
    QImage i(15, 15, QImage::Format_ARGB32);
    i.fill(Qt::transparent);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 160, 0), 3));
    p.drawPolyline(QPolygon({QPoint(2, 8), QPoint(6, 12), QPoint(13, 3)}));
    return i;
  }();
  return image;
}

void DessinerCoche(QPainter* p, const QRect& R) {
  const QImage& c = CocheVerte();
  p->drawImage(R.left() + (R.width() - c.width()) / 2, R.top() + (std::min(R.height(), HauteurLigne()) - c.height()) / 2 + 1, c);
}

// The arrows' glyphs.
QImage Fleche(bool Haut) {
  QImage i(13, 13, QImage::Format_RGB32);
  i.fill(CouleurQt(clOlive));  // the buttons' transparent colour
  QPainter p(&i);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPolygon(Haut ? QPolygon({QPoint(6, 1), QPoint(12, 9), QPoint(0, 9)}) : QPolygon({QPoint(6, 11), QPoint(12, 3), QPoint(0, 3)}));
  return i;
}

TVekPanel* Panneau(QWidget* Parent, const char* Nom) {
  auto* p = new TVekPanel(Parent);
  p->setObjectName(QString::fromLatin1(Nom));
  p->SetBevelOuter(bvNone);
  return p;
}

TVekSpeedButton* Bouton(QWidget* Parent, const char* Nom, const QString& Texte) {
  auto* b = new TVekSpeedButton(Parent);
  b->setObjectName(QString::fromLatin1(Nom));
  b->SetCaption(Texte);
  b->WordWrap = true;
  return b;
}

QLabel* Etiquette(QWidget* Parent, const QString& Nom, const QString& Texte) {
  auto* l = new QLabel(Texte, Parent);
  l->setObjectName(Nom);
  l->setFont(Police(11, false));
  return l;
}

void TitreColonne(TVekStringList* L, QRect& R, const QString& Titre) {
  QPainter* p = L->Canvas();
  if (p == nullptr) return;
  p->fillRect(R, CouleurQt(clBtnFace));
  p->setFont(Police(12, true));  // a cell 14 pixels high
  p->setPen(Qt::black);
  EcrireTexteAligne(*p, R.adjusted(1, 0, -1, 0), Qt::AlignCenter | Qt::TextWordWrap, Titre);
}

// The first and last grid rows of the current line's group.
void BandeGroupe(TVekStringList* L, int32_t ARow, int32_t& Premiere, int32_t& Derniere) {
  // Copied before the search because testing the neighbours moves the current record. Rows belong
  // together when both Ordre and PositionSurMatiere match, and the search stops at the first row
  // that differs on each side.
  const TypeLignePersoBulletin l = *TableLignesPerso;
  Premiere = Derniere = ARow;
  auto meme = [&](int32_t r) {
    return AllerLigne(L, r) && TableLignesPerso->Ordre == l.Ordre && TableLignesPerso->PositionSurMatiere == l.PositionSurMatiere;
  };
  while (Premiere - 1 >= L->FixedRows() && meme(Premiere - 1)) --Premiere;
  while (Derniere + 1 < L->RowCount() && meme(Derniere + 1)) ++Derniere;
  // Back to the row being drawn: the caller goes on reading texts from the current record.
  AllerLigne(L, ARow);
}

// Draws the subject cell: an optional group band on the left, then one text line after another,
// counted by i. The count has to agree with NombreLignes, which sets the row height, and with
// DessinerMoyennes, which places its figures on the same lines.
void DessinerMatiere(TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
  QPainter* p = L->Canvas();
  if (p == nullptr || !AllerLigne(L, ARow)) return;
  Fond(p, R, Etat);
  const TypeLignePersoBulletin l = *TableLignesPerso;
  QRect reste = R;
  if (l.PositionSurMatiere > 0) {
    int32_t premiere = 0, derniere = 0;
    BandeGroupe(L, ARow, premiere, derniere);
    const QRect haut = L->CellRect(0, premiere), bas = L->CellRect(0, derniere);
    const int largeur = std::max(1, R.width() / 10);
    // The rectangle covers the whole group, but the clip below limits painting to this row. Each
    // row thus paints its own slice of one title that runs across all of them, and rows can be
    // repainted separately.
    const QRect bande(R.left(), haut.top(), largeur, bas.bottom() - haut.top() + 1);
    QString titre;
    TexteSurMatierePerso(titre);
    p->save();
    p->setClipRect(QRect(R.left(), R.top(), largeur, R.height()));
    p->fillRect(bande, QColor(0xF0, 0xF0, 0xF0));
    p->setFont(Police(12, true));
    p->setPen(Qt::black);
    // From the bottom left corner, a turn of -90 degrees makes x run upwards. That is why the text
    // rectangle takes the band's height as its width.
    p->translate(bande.left(), bande.bottom());
    p->rotate(-90);
    EcrireTexteAligne(*p, QRect(0, 0, bande.height(), bande.width()), Qt::AlignCenter | Qt::TextSingleLine, titre);
    // Drops the clip and the rotation, which would otherwise distort the rest of the cell.
    p->restore();
    p->setPen(Qt::black);
    p->drawLine(R.left() + largeur, R.top(), R.left() + largeur, R.bottom());
    reste.setLeft(R.left() + largeur + 1);
  }
  QString t;
  int i = 0;
  TexteMatierePerso(t);
  Ecrire(p, RectLigne(reste, i), t, Police(15, true), Qt::AlignLeft);
  TexteGroupePerso(t);
  Ecrire(p, RectLigne(reste, i++), t, Police(12, false, true), Qt::AlignRight);
  if (l.AfficherEnseignants != 0) {
    // Number 0 stands for the subject itself; the sub-lines are numbered from 1.
    TexteProfesseurPerso(0, t);
    Ecrire(p, RectLigne(reste, i++), t, Police(12, false), Qt::AlignLeft);
  }
  if (l.AfficherSousServices == 0) return;
  for (int32_t c = 1; c <= l.NombreSousLignes; ++c) {
    QString groupe;
    TexteGroupeSousLignePerso(c, groupe);
    const QRect ligne = RectLigne(reste, i++);
    // Width kept free for the group, plus 6 pixels, so the right-aligned sub-subject ends before
    // it instead of being written over it.
    const int largeurGroupe = groupe.isEmpty() ? 0 : QFontMetrics(Police(12, false, true)).horizontalAdvance(groupe) + 6;
    TexteSousMatierePerso(c, t);
    Ecrire(p, ligne.adjusted(0, 0, -largeurGroupe, 0), t, Police(14, false), Qt::AlignRight);
    Ecrire(p, ligne, groupe, Police(12, false, true), Qt::AlignRight);
    // Sub-lines get a teacher line of their own only when the teachers differ. Two sub-lines with
    // teachers shown and different take 1 + 1 + 2 x 2 = 6 lines.
    if (l.AfficherEnseignants != 0 && l.ProfesseursDifferents != 0) {
      TexteProfesseurPerso(c, t);
      Ecrire(p, RectLigne(reste, i++), t, Police(12, false), Qt::AlignRight);
    }
  }
}

// Writes a sample mark beside each average that would be printed. The background stays yellow even
// on a selected row.
void DessinerMoyennes(TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
  QPainter* p = L->Canvas();
  if (p == nullptr || !AllerLigne(L, ARow)) return;
  p->fillRect(R, Qt::yellow);
  const TypeLignePersoBulletin l = *TableLignesPerso;
  const QString dix = QStringLiteral("10");
  if (l.AfficherMoyenneDiscipline != 0) Ecrire(p, RectLigne(R, 0), dix, Police(15, true), Qt::AlignHCenter, Qt::blue);
  if (l.AfficherSousServices == 0) return;
  int i = 1 + l.AfficherEnseignants;
  for (int32_t c = 1; c <= l.NombreSousLignes; ++c) {
    Ecrire(p, RectLigne(R, i++), dix, Police(15, false), Qt::AlignHCenter, Qt::blue);
    if (l.AfficherEnseignants != 0 && l.ProfesseursDifferents != 0) ++i;
  }
}

void DessinerSousServices(TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
  QPainter* p = L->Canvas();
  if (p == nullptr || !AllerLigne(L, ARow)) return;
  const TypeLignePersoBulletin l = *TableLignesPerso;
  // Grey marks a subject without sub-lines, where the double click changes nothing.
  Fond(p, R, Etat, l.NombreSousLignes == 0 ? CouleurQt(Gris) : QColor(Qt::white));
  if (l.AfficherSousServices != 0) DessinerCoche(p, R);
}

void DessinerMoyenneDiscipline(TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
  QPainter* p = L->Canvas();
  if (p == nullptr || !AllerLigne(L, ARow)) return;
  const TypeLignePersoBulletin l = *TableLignesPerso;
  // The choice only exists when sub-services are shown. Otherwise the cell is grey and ticked
  // whatever the stored flag says.
  const bool grise = l.NombreSousLignes == 0 || l.AfficherSousServices == 0;
  Fond(p, R, Etat, grise ? CouleurQt(Gris) : QColor(Qt::white));
  if (grise || l.AfficherMoyenneDiscipline != 0) DessinerCoche(p, R);
}

}  // namespace

TFichePersoBulletin::TFichePersoBulletin(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FichePersoBulletin"));
  setWindowTitle(Traduire("EcnPersoBulletinCaption", "Personnalisation des Bulletins"));
  // Everything visible hangs under this one panel, because AfficherPersoBulletin moves it, and not
  // the window, into the host.
  PanelPrincipal = Panneau(this, "PanelPrincipal");
  PanelPrincipal->OnPreResize = [this](TVekCustomPanel*) { PanelPrincipalPreResize(); };
  PanelTitrePerso = Panneau(PanelPrincipal, "PanelTitrePerso");

  PanelGauche = Panneau(PanelPrincipal, "PanelGauche");
  BtnChoixModele = Bouton(PanelGauche, "BtnChoixModele", Traduire("EcnPersoBulletinChoixModele", "Choisir le modèle d'une classe"));
  BtnChoixModele->OnClick = [this](TVekSpeedButton*) { BtnChoixModeleClick(); };
  PanelCommentaireGauche = Panneau(PanelGauche, "PanelCommentaireGauche");
  BtnFlecheHaut = Bouton(PanelCommentaireGauche, "BtnFlecheHaut", QString());
  BtnFlecheHaut->SetGlyph(Fleche(true));
  BtnFlecheHaut->OnClick = [this](TVekSpeedButton*) { BtnFlecheClick(true); };
  BtnFlecheBas = Bouton(PanelCommentaireGauche, "BtnFlecheBas", QString());
  BtnFlecheBas->SetGlyph(Fleche(false));
  BtnFlecheBas->OnClick = [this](TVekSpeedButton*) { BtnFlecheClick(false); };
  static const char* const TextesG[18] = {
      "Définition", "de l'ordre", "d'affichage", "des", "disciplines", "Sélectionnez une", "discipline et",
      "déplacez-la dans la liste", "à l'aide des flêches.", "Si la discipline", "sélectionnée fait partie",
      "d'un regroupement,", "vous ne modifiez son", "ordre que dans", "le regroupement.", "Pour déplacer",
      "un regroupement,", "cliquez sur son libellé."};
  for (std::size_t i = 0; i < LabelsG.size(); ++i) {
    // The name is also the end of the translation key: label 1 is looked up as
    // EcnPersoBulletinLabelG1, with the French text passed beside it. Changing the order of the
    // texts would therefore pair them with the wrong keys.
    const QString nom = QStringLiteral("LabelG%1").arg(i + 1);
    LabelsG[i] = Etiquette(PanelCommentaireGauche, nom, Traduire(("EcnPersoBulletin" + nom).toLatin1().constData(),
                                                                 QString::fromUtf8(TextesG[i])));
  }
  BtnOrdreParDefaut = Bouton(PanelGauche, "BtnOrdreParDefaut",
                             Traduire("EcnPersoBulletinOrdreParDefaut", "Ordre par défaut des disciplines   (alphabétique)"));
  BtnOrdreParDefaut->OnClick = [this](TVekSpeedButton*) { BtnOrdreParDefautClick(); };

  PanelCentre = Panneau(PanelPrincipal, "PanelCentre");
  ListePerso = new TVekStringList(PanelCentre);
  ListePerso->setObjectName(QStringLiteral("ListePerso"));
  // The row number alone gives the record, so reaching the first row and advancing to the next
  // need the same function.
  ListePerso->SurAccederAuPremier = [](TVekCustomList* L, TListCoord c) { return AllerLigne(L, c.Y); };
  ListePerso->SurAvancer = ListePerso->SurAccederAuPremier;
  // A stack, so that saves can nest. 0 is pushed when there is no table, which keeps each restore
  // paired with its save; a restore that finds 0 moves nothing.
  ListePerso->SurSauverPointeurs = [this](TVekCustomList*) {
    PilePointeurs.push_back(TableLignesPerso != nullptr ? NumeroEnregistrement(TableLignesPerso) : 0);
  };
  ListePerso->SurRestaurerPointeurs = [this](TVekCustomList*) {
    if (PilePointeurs.empty()) return;
    const uint32_t r = PilePointeurs.back();
    PilePointeurs.pop_back();
    if (TableLignesPerso != nullptr && r != 0) AllerAEnregistrement(TableLignesPerso, r);
  };
  ListePerso->SurSelection = [this](TVekCustomList*) { ListePersoSurSelection(); };
  // The selection callback isn't told where the click fell, so the filter notes it from the
  // viewport, which is what receives the mouse.
  ListePerso->viewport()->installEventFilter(this);

  PanelDroite = Panneau(PanelPrincipal, "PanelDroite");
  PanelDroite1 = Panneau(PanelDroite, "PanelDroite1");
  PanelDroite2 = Panneau(PanelDroite, "PanelDroite2");
  static const char* const TextesD[18] = {"Regroupement des disciplines",
                                          "Sélectionnez (Ctrl + clic) les disciplines",
                                          "que vous voulez regrouper sur le bulletin,",
                                          "puis cliquez sur le bouton",
                                          "\"Regrouper les disciplines sélectionnées\".",
                                          "Choisissez dans la liste le libellé",
                                          "sous lequel vous voulez regrouper",
                                          "ces disciplines ou créez-le.",
                                          "Affichage des sous-services",
                                          "Pour afficher les moyennes des",
                                          "sous-services d'une discipline,",
                                          "cochez d'un double clic",
                                          "la colonne \"Afficher sous-services\".",
                                          "Pour afficher en plus des moyennes",
                                          "des sous-services d'une discipline,",
                                          "la moyenne générale de la discipline,",
                                          "cochez d'un double clic",
                                          "la colonne \"Moyenne de la discipline\"."};
  for (std::size_t i = 0; i < LabelsD.size(); ++i) {
    const QString nom = QStringLiteral("LabelD%1").arg(i + 1);
    // The first eight texts, on grouping, go to the upper panel and the ten on sub-services to the
    // lower one. PanelPrincipalPreResize relies on the same split.
    LabelsD[i] = Etiquette(i < 8 ? PanelDroite1 : PanelDroite2, nom,
                           Traduire(("EcnPersoBulletin" + nom).toLatin1().constData(), QString::fromUtf8(TextesD[i])));
  }
  LabelsD[0]->setFont(Police(11, true));
  LabelsD[8]->setFont(Police(11, true));
  BtnRegrouper = Bouton(PanelDroite1, "BtnRegrouper", Traduire("EcnPersoBulletinRegrouper", "Regrouper la sélection"));
  BtnRegrouper->OnClick = [this](TVekSpeedButton*) { BtnRegrouperClick(); };
  BtnDissocier = Bouton(PanelDroite1, "BtnDissocier", Traduire("EcnPersoBulletinDissocier", "Dissocier la sélection"));
  BtnDissocier->OnClick = [this](TVekSpeedButton*) { BtnDissocierClick(); };
  BmpCoche1 = new QLabel(PanelDroite2);
  BmpCoche1->setObjectName(QStringLiteral("BmpCoche1"));
  BmpCoche1->setPixmap(QPixmap::fromImage(CocheVerte()));
  BmpCoche2 = new QLabel(PanelDroite2);
  BmpCoche2->setObjectName(QStringLiteral("BmpCoche2"));
  BmpCoche2->setPixmap(QPixmap::fromImage(CocheVerte()));
  CheckBoxAfficherMoyenneRegroupement = new QCheckBox(
      Traduire("EcnPersoBulletinAfficherMoyenneRegroupement", "Afficher la moyenne des regroupements "), PanelDroite2);
  CheckBoxAfficherMoyenneRegroupement->setObjectName(QStringLiteral("CheckBoxAfficherMoyenneRegroupement"));
  // clicked comes only from the user, unlike toggled. The setChecked calls that show stored data
  // thus don't write it back.
  QObject::connect(CheckBoxAfficherMoyenneRegroupement, &QCheckBox::clicked, this,
                   [this](bool Coche) { CheckBoxAfficherMoyenneRegroupementClick(Coche); });
  BtnRegrouper->setEnabled(false);
  BtnDissocier->setEnabled(false);
  BtnFlecheHaut->setEnabled(false);
  BtnFlecheBas->setEnabled(false);
  DefinirColonnes();
}

void TFichePersoBulletin::DefinirColonnes() {
  TVekStringList* l = ListePerso;
  l->ViderColonnes();
  // Without the class list (resource list 3) the grid gets no columns, so code that uses them has
  // to check how many there are.
  if (ListeRessourceCourante != 3) return;
  auto titre = [](QString T) {
    // The title is captured by value, since the drawing function runs long after this call has
    // ended.
    return [T](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) { TitreColonne(L, R, T); };
  };
  // ListePersoSurSelection compares the clicked column with the name "1", so renaming it would
  // leave the Dissocier button disabled.
  l->AjouterColonne(QStringLiteral("1"), 120, titre(Traduire("EcnPersoBulletinDisciplines", "Disciplines")), nullptr,
                    DessinerMatiere, nullptr, QString());
  l->AjouterColonne(QStringLiteral("2"), 20, titre(Traduire("EcnPersoBulletinM", "M")), nullptr, DessinerMoyennes, nullptr,
                    QString());
  const int32_t c3 = l->AjouterColonne(
      QStringLiteral("3"), 80, titre(Traduire("EcnPersoBulletinAfficherSousServices", "Afficher Sous-services")), nullptr,
      DessinerSousServices,
      [this](TVekStringList* L, int32_t, int32_t ARow, int32_t& Pas, bool& Continuer) {
        // The double click toggles an option instead of opening an editor. Both results are set
        // before the first return, so a refused row ends the same way as an accepted one.
        Continuer = false;
        Pas = 0;
        // The class comes first and the row second: the toggle works on the records these calls
        // leave current. A subject without sub-subjects is refused.
        if (!AllerClasse() || !AllerLigne(L, ARow) || !SousMatieresLignePerso()) return;
        BasculerSousServicesPerso();
        CalculerClassePersonnalisee();
        // Showing or hiding sub-services changes the number of text lines, so the row heights are
        // set again before the repaint.
        FixerHauteursLignes();
        L->InvaliderListe();
      },
      QString());
  const int32_t c4 = l->AjouterColonne(
      QStringLiteral("4"), 80, titre(Traduire("EcnPersoBulletinMoyenneDiscipline", "Moyenne de la discipline")), nullptr,
      DessinerMoyenneDiscipline,
      [this](TVekStringList* L, int32_t, int32_t ARow, int32_t& Pas, bool& Continuer) {
        Continuer = false;
        Pas = 0;
        // A refused toggle answers false and leaves the grid alone. Unlike the sub-services
        // column, this one doesn't recompute the class.
        if (!AllerClasse() || !AllerLigne(L, ARow) || !BasculerMoyenneDisciplinePerso()) return;
        FixerHauteursLignes();
        L->InvaliderListe();
      },
      QString());
  l->FixerOrdreSaisie(c3, 1);
  l->FixerOrdreSaisie(c4, 2);
  l->ReconstruireColonnes();
  l->SetFixedCols(0);
  l->SetFixedRows(LignesFixes);
  l->SetScrollBars(ssVertical);
  l->SetVekOptions(AvecMultiSelec | AvecModification);
}

// Matches the grid to the line table: one row per record, each as high as its text needs. It must
// run after a change to the lines; with no table the grid is left with no data rows.
void TFichePersoBulletin::FixerHauteursLignes() {
  TVekStringList* l = ListePerso;
  const int32_t n = TableLignesPerso != nullptr ? static_cast<int32_t>(NombreEnregistrements(TableLignesPerso)) : 0;
  l->FixerNombreLignes(n, 0);
  const int h = HauteurLigne();
  l->SetRowHeights(0, 2 * (h + 3) + 2);
  const uint32_t courante = TableLignesPerso != nullptr ? NumeroEnregistrement(TableLignesPerso) : 0;
  for (int32_t r = l->FixedRows(); r < l->RowCount(); ++r)
    if (AllerLigne(l, r)) l->SetRowHeights(r, std::max(1, TableLignesPerso->NombreLignes) * h + 2);
  if (courante != 0) AllerAEnregistrement(TableLignesPerso, courante);
  l->InvaliderListe();
}

void TFichePersoBulletin::Afficher(bool AvecClasse) {
  // The title panel isn't in this list: it stays visible to carry the message asking for a class.
  for (TVekPanel* p : {PanelGauche, PanelCentre, PanelDroite}) p->setVisible(AvecClasse);
}

// Makes the displayed class and its report card current. Commands call it first because the class
// table is shared and may have moved since the last refresh. On false the command must stop, as
// the class is missing or can't be found.
bool TFichePersoBulletin::AllerClasse() const {
  if (Classe == 0 || TableClasses == nullptr || TableLignesPerso == nullptr) return false;
  AllerAEnregistrement(TableClasses, Classe);
  if (StatutTable != StatutTrouve) return false;
  AllerBulletinClassePerso();
  return true;
}

bool TFichePersoBulletin::eventFilter(QObject* Objet, QEvent* Evenement) {
  // Only noted, not consumed: the list still gets the press and makes its own selection from it.
  if (Objet == ListePerso->viewport() && Evenement->type() == QEvent::MouseButtonPress)
    XClic = static_cast<QMouseEvent*>(Evenement)->position().toPoint().x();
  return QWidget::eventFilter(Objet, Evenement);
}

// Rebuilds Selection, as record numbers, from the rows highlighted in the grid, then enables the
// buttons it allows. It runs on the user's selection and is also called directly after a command
// or a refresh.
void TFichePersoBulletin::ListePersoSurSelection() {
  TVekStringList* l = ListePerso;
  Selection.clear();
  const bool lignes = l->NombreLignesSelectionnees() > 0;
  BtnRegrouper->setEnabled(lignes);
  // Also needs a real click in the subject column: once XClic is back to -1, after a command for
  // instance, the button stays off until the next press there.
  BtnDissocier->setEnabled(lignes && XClic >= 0 && l->ColonneEnX(XClic) == QLatin1String("1"));
  for (uint32_t i = 1; i <= l->NombreLignesSelectionnees(); ++i)
    if (AllerLigne(l, static_cast<int32_t>(l->LigneSelectionnee(i)) + l->FixedRows() - 1))
      Selection.push_back(NumeroEnregistrement(TableLignesPerso));
  if (lignes && XClic >= 0 && XClic < LargeurBandeClic) {
    // The group band takes the whole group.
    Selection = LignesDeMemeOrdrePerso(Selection);
    // The click is used once; otherwise a later call without a new press would widen the selection
    // again.
    XClic = -1;
    for (uint32_t r : Selection) {
      const int32_t rangee = RangeeDeLigne(l, r);
      if (rangee >= l->FixedRows()) l->SelectionnerLigne(static_cast<uint32_t>(rangee - l->FixedRows() + 1));
    }
    l->InvaliderListe();
  }
  // The arrows move one block, so each selected line must have the same Ordre. An empty selection
  // turns them off.
  bool memeOrdre = !Selection.empty();
  if (memeOrdre) {
    AllerAEnregistrement(TableLignesPerso, Selection.front());
    const uint32_t ordre = TableLignesPerso->Ordre;
    for (uint32_t r : Selection) {
      AllerAEnregistrement(TableLignesPerso, r);
      memeOrdre = memeOrdre && TableLignesPerso->Ordre == ordre;
    }
  }
  BtnFlecheHaut->setEnabled(memeOrdre);
  BtnFlecheBas->setEnabled(memeOrdre);
}

// Taken before a command alters the lines. Reselectionner later finds the line each key stands
// for, so the selection doesn't depend on record numbers staying the same.
std::vector<std::pair<int32_t, int32_t>> TFichePersoBulletin::ClesSelection() const {
  std::vector<std::pair<int32_t, int32_t>> cles;
  for (uint32_t r : Selection) cles.push_back(CleLignePerso(r));
  return cles;
}

void TFichePersoBulletin::Reselectionner(const std::vector<std::pair<int32_t, int32_t>>& Cles) {
  TVekStringList* l = ListePerso;
  // Row count and heights come first, so the rows to select exist. A key whose line is gone gives
  // a row under FixedRows and is skipped.
  FixerHauteursLignes();
  l->ViderSelection();
  for (const auto& c : Cles) {
    const int32_t rangee = RangeeDeLigne(l, LigneDeClePerso(c));
    if (rangee >= l->FixedRows()) l->SelectionnerLigne(static_cast<uint32_t>(rangee - l->FixedRows() + 1));
  }
  l->MontrerSelection();
  // Without this the last click could be taken for a new one, and a band click would widen the
  // restored selection. The call after it rebuilds Selection from the restored rows.
  XClic = -1;
  ListePersoSurSelection();
}

void TFichePersoBulletin::ApresRegroupement() {
  Reselectionner(ClesSelection());
  RafraichirListePersoBulletin();
}

void TFichePersoBulletin::BtnRegrouperClick() {
  if (Selection.empty() || TableSurMatieres == nullptr || !AllerClasse()) return;
  int32_t position = 0;
  {
    // Keeps the place in the heading table while the user picks one. The rank must be read inside
    // this block, since the guard puts the old position back when it ends.
    GardePosition garde(EmpilerPositionSurMatieres, DepilerPositionSurMatieres);
    if (!EditerSurMatieres()) return;
    position = static_cast<int32_t>(PositionDansIndex(TableSurMatieres, 2));
  }
  const auto cles = ClesSelection();
  // Repeated because choosing a heading may have moved the tables the grouping works on.
  if (!AllerClasse()) return;
  RegrouperLignesPerso(Selection, position, CheckBoxAfficherMoyenneRegroupement->isChecked());
  Reselectionner(cles);
  RafraichirListePersoBulletin();
}

void TFichePersoBulletin::BtnDissocierClick() {
  if (Selection.empty() || !AllerClasse()) return;
  // Noted before the lines are separated, while Selection still matches the table.
  const auto cles = ClesSelection();
  DissocierLignesPerso(Selection, CheckBoxAfficherMoyenneRegroupement->isChecked());
  Reselectionner(cles);
  RafraichirListePersoBulletin();
}

void TFichePersoBulletin::BtnFlecheClick(bool Haut) {
  if (Selection.empty() || !AllerClasse()) return;
  const auto cles = ClesSelection();
  // When nothing moved, the grid and its selection stay untouched. After a move the same lines are
  // selected again, so the arrow can be pressed several times in a row.
  if (DeplacerLignesPerso(Selection, Haut)) Reselectionner(cles);
}

void TFichePersoBulletin::BtnOrdreParDefautClick() {
  if (!AllerClasse()) return;
  OrdreParDefautClassePerso();
  // Changes only the box: setChecked doesn't emit clicked, so
  // CheckBoxAfficherMoyenneRegroupementClick doesn't run.
  CheckBoxAfficherMoyenneRegroupement->setChecked(false);
  Selection.clear();
  ListePerso->ViderSelection();
  FixerHauteursLignes();
  ListePersoSurSelection();
}

void TFichePersoBulletin::BtnChoixModeleClick() {
  // The class is made current before the choice, then again after it, because the choice may have
  // moved the tables. A cancelled choice changes nothing.
  if (!AllerClasse() || !ChoisirClasseModele() || !AllerClasse()) return;
  // The copy goes to each class selected in the class list, not just to the one displayed.
  CopierModeleSurClassesPerso(DescripteursListesRessources[3].Selection);
  // Read again from the data, as the copied model can bring its own setting.
  CheckBoxAfficherMoyenneRegroupement->setChecked(MoyenneRegroupementPerso());
  ListePerso->ViderSelection();
  FixerHauteursLignes();
  ListePersoSurSelection();
}

void TFichePersoBulletin::CheckBoxAfficherMoyenneRegroupementClick(bool Coche) {
  if (AllerClasse()) FixerMoyenneRegroupementPerso(Coche);
}

// Places every control by hand from the panel's size. Widths and heights are held at 0 or more, so
// a very small panel can't produce negative sizes.
void TFichePersoBulletin::PanelPrincipalPreResize() {
  const int W = PanelPrincipal->width(), H = PanelPrincipal->height();
  const int classe = std::clamp(ClasseLargeurEcran, 1, 4) - 1;
  static constexpr int Largeurs[4][4] = {{100, 40, 100, 100}, {100, 40, 100, 100}, {150, 24, 76, 76}, {201, 30, 85, 85}};
  // Columns are numbered from 1 and may not exist at all, since DefinirColonnes can stop before
  // adding them.
  for (int c = 0; c < 4; ++c)
    if (ListePerso->NombreColonnes() > c) ListePerso->FixerLargeurColonne(c + 1, Largeurs[classe][c]);
  PanelTitrePerso->setGeometry(0, 0, W, 20);
  const int haut = 24, hauteur = std::max(0, H - haut);
  // With W = 820 the three columns are 136, 410 and 261 wide; with two gaps of 2 they end at 811,
  // inside the panel.
  const int lg = W / 6, lc = W / 2, ld = std::max(0, W / 3 - 12);
  PanelGauche->setGeometry(0, haut, lg, hauteur);
  PanelCentre->setGeometry(lg + 2, haut, lc, hauteur);
  PanelDroite->setGeometry(lg + 2 + lc + 2, haut, ld, hauteur);
  ListePerso->setGeometry(0, 0, lc, hauteur);

  BtnChoixModele->setGeometry(2, 0, std::max(0, lg - 4), 40);
  BtnOrdreParDefaut->setGeometry(2, std::max(0, hauteur - 54), std::max(0, lg - 4), 52);
  // Ends at hauteur - 58, just above the default-order button, which starts at hauteur - 54.
  PanelCommentaireGauche->setGeometry(0, 44, lg, std::max(0, hauteur - 102));
  BtnFlecheHaut->setGeometry(std::max(0, lg - 27), 2, 25, 25);
  BtnFlecheBas->setGeometry(std::max(0, lg - 27), 29, 25, 25);
  // Four blocks of 15-pixel lines, starting at 0, 75, 150 and 255. Label 8 ends at 75 + 45 + 15 =
  // 135, which leaves one empty line before the next block. The first five labels are narrower
  // because the arrows stand at their right.
  for (int i = 0; i < 18; ++i) {
    int y = 0;
    if (i < 5)
      y = 15 * i;
    else if (i < 9)
      y = 75 + 15 * (i - 5);
    else if (i < 15)
      y = 150 + 15 * (i - 9);
    else
      y = 255 + 15 * (i - 15);
    LabelsG[static_cast<std::size_t>(i)]->setGeometry(2, y, std::max(0, i < 5 ? lg - 32 : lg - 4), 15);
  }

  PanelDroite1->setGeometry(0, 0, ld, hauteur / 2);
  PanelDroite2->setGeometry(0, hauteur / 2, ld, std::max(0, hauteur - hauteur / 2));
  // The eight lines end at 2 + 7 x 15 + 15 = 122, above the first button at 137. Another line of
  // text would run into it.
  for (int i = 0; i < 8; ++i) LabelsD[static_cast<std::size_t>(i)]->setGeometry(4, 2 + 15 * i, std::max(0, ld - 8), 15);
  BtnRegrouper->setGeometry(4, 137, std::max(0, ld - 8), 30);
  BtnDissocier->setGeometry(4, 169, std::max(0, ld - 8), 30);
  BmpCoche1->setGeometry(4, 0, 16, 16);
  LabelsD[8]->setGeometry(24, 1, std::max(0, ld - 28), 15);
  // These end at 77, where the second tick's text begins; the last four run from 92 to 152, where
  // the check box starts. Moving one block means moving those under it.
  for (int i = 9; i < 13; ++i) LabelsD[static_cast<std::size_t>(i)]->setGeometry(4, 17 + 15 * (i - 9), std::max(0, ld - 8), 15);
  BmpCoche2->setGeometry(4, 76, 16, 16);
  LabelsD[13]->setGeometry(24, 77, std::max(0, ld - 28), 15);
  for (int i = 14; i < 18; ++i) LabelsD[static_cast<std::size_t>(i)]->setGeometry(4, 92 + 15 * (i - 14), std::max(0, ld - 8), 15);
  CheckBoxAfficherMoyenneRegroupement->setGeometry(4, 152, std::max(0, ld - 8), 18);
}

void AfficherPersoBulletin(QWidget* Hote) {
  if (PersoAffiche) return;
  // A window hidden earlier may still be waiting for its release. It is deleted here so that the
  // pending release can't touch the new one.
  if (FichePersoBulletin != nullptr && AnnulerLiberationFiche(FichePersoBulletin)) {
    delete FichePersoBulletin;
    FichePersoBulletin = nullptr;
  }
  // Set before the calls below, because resizing and refreshing both return at once while it is
  // false.
  PersoAffiche = true;
  FichePersoBulletin = new TFichePersoBulletin;
  TFichePersoBulletin* f = FichePersoBulletin;
  AncrerDansHote(f->PanelPrincipal, Hote);
  f->PanelPrincipal->show();
  ListeServicesCourante = &ListeServicesEcran;
  RetaillerPersoBulletin();
  RafraichirPersoBulletin();
}

void MasquerPersoBulletin() {
  TFichePersoBulletin* f = FichePersoBulletin;
  if (!PersoAffiche || f == nullptr) return;
  // Tables and the service list are emptied while the list pointer is still set; the pointer is
  // cleared only afterwards.
  DetruireTablesPerso();
  {
    GardeListeServices garde(&ListeServicesEcran);
    ViderListeServices();
  }
  ListeServicesCourante = nullptr;
  f->PanelPrincipal->hide();
  // The panel goes back to its window, so it is destroyed with it and no longer belongs to the
  // host.
  f->PanelPrincipal->setParent(f);
  PersoAffiche = false;
  LibererFicheDifferee(FichePersoBulletin, &FichePersoBulletin);
}

void RetaillerPersoBulletin() {
  TFichePersoBulletin* f = FichePersoBulletin;
  if (!PersoAffiche || f == nullptr) return;
  static constexpr int Largeurs[4] = {240, 400, 670, 820};
  // The width class is held between 1 and 4, so class 3 gives 670 and a class out of range takes
  // the nearest width.
  const int largeur = Largeurs[std::clamp(ClasseLargeurEcran, 1, 4) - 1];
  // The class list takes only the width the panel leaves it.
  AppliquerRegleDisposition(largeur);
  // Set against the right edge, under the first 30 pixels: a client width of 1024 with a panel of
  // 670 puts it at x = 354.
  f->PanelPrincipal->setGeometry(std::max(0, LargeurClient - largeur), 30, largeur, std::max(0, HauteurUtile - 30));
  RetaillerListeRessource();
  // Called directly as well, because Qt sends no resize when the size hasn't changed, while the
  // column widths also depend on the width class.
  f->PanelPrincipalPreResize();
}

namespace {

// The class the list highlights: the current class when it is selected, else the first selected.
uint32_t ClasseSelectionnee() {
  // The selection is indexed from 1 to Nombre. The result is 0 when another list is current or
  // nothing is selected, which the refresh takes as no class.
  const TypeTableauIndices& s = DescripteursListesRessources[3].Selection;
  if (ListeRessourceCourante != 3 || s.Nombre == 0 || TableClasses == nullptr) return 0;
  const uint32_t courante = NumeroEnregistrement(TableClasses);
  for (uint32_t i = 1; i <= s.Nombre; ++i)
    if (s[i] == courante) return courante;
  return s[1];
}

}  // namespace

void RafraichirPersoBulletin() {
  TFichePersoBulletin* f = FichePersoBulletin;
  if (!PersoAffiche || f == nullptr) return;
  // Finding the displayed class moves the shared class table; the guard puts its position back on
  // each way out, including the early return.
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  f->Selection.clear();
  f->ListePerso->ViderSelection();
  f->Classe = ClasseSelectionnee();
  if (f->Classe != 0) {
    AllerAEnregistrement(TableClasses, f->Classe);
    // A selected class that can no longer be found is treated as no selection.
    if (StatutTable != StatutTrouve) f->Classe = 0;
  }
  if (f->Classe == 0) {
    f->Afficher(false);
    f->PanelTitrePerso->SetCaption(Traduire("EcnPersoBulletinSelectionnez", "Sélectionnez une classe"));
    // The tables go first, so the height call then finds no lines and empties the grid.
    DetruireTablesPerso();
    f->FixerHauteursLignes();
    return;
  }
  f->Afficher(true);
  // Also places TableBulletins, whose name is read for the title just below; the name stays empty
  // when no report card is current.
  AllerBulletinClassePerso();
  const QString modele = TableBulletins != nullptr && NumeroEnregistrement(TableBulletins) != 0
                             ? TableBulletins->Nom.EnQString()
                             : QString();
  // The closing quotation mark belongs to the second translated text, giving for example: Maquette
  // "Standard" pour la classe 3A.
  f->PanelTitrePerso->SetCaption(Traduire("EcnPersoBulletinTitre", "Maquette") + u' ' + u'"' + modele +
                                 Traduire("EcnPersoBulletinPourLaClasse", "\" pour la classe ") +
                                 TableClasses->Nom.EnQString());
  // The lines have to be up to date before the heights, which are measured from them.
  ActualiserPersoBulletin();
  f->FixerHauteursLignes();
  f->CheckBoxAfficherMoyenneRegroupement->setChecked(MoyenneRegroupementPerso());
  f->ListePersoSurSelection();
}

// Clears the selection and repaints without rebuilding the lines or their heights, so it suits
// changes that leave both as they are. The direct call then empties Selection and turns the
// buttons off.
void RafraichirListePersoBulletin() {
  if (FichePersoBulletin == nullptr) return;
  FichePersoBulletin->ListePerso->ViderSelection();
  FichePersoBulletin->ListePerso->InvaliderListe();
  FichePersoBulletin->ListePersoSurSelection();
}

bool PersoBulletinAffiche() { return PersoAffiche; }
