/*
 * Builds and drives the screen where a teacher reads one student's marks in one service and enters
 * report-card comments. Choices cascade: the class combo fills the services, the service fills the
 * students, and the student leads to MontrerEleve, which has the model computed and then rebuilds
 * the mark grids, the curve, the identity panel and the comment grid. The paint callbacks keep no
 * copy of that model: they move the global tables and read the current record, so StatutTable and
 * the table positions are shared state. AfficherSaisieAppreciations,
 * InitialiserSaisieAppreciations and MasquerSaisieAppreciations open, fill and close the one
 * instance.
 */
#include "EcnAffAppreciationBulletin.h"

#include "EtiquetteAjustee.h"

#include "AjustementTexte.h"

#include "EcnAffBulletin.h"
#include "EcnAffBulletinClient.h"
#include "EcnBulletin.h"
#include "EcnInactivite.h"
#include "EcnLstClasse.h"
#include "EcnLstEleve.h"
#include "EcnLstService.h"
#include "EcnOnglets.h"
#include "EcnParamAppreciation.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalAffAppreciationBulletin.h"
#include "KalAffBulletinClient.h"
#include "KalAnnexes.h"
#include "KalAppreciation.h"
#include "KalBulletin.h"
#include "KalClasse.h"
#include "KalColon.h"
#include "KalEleve.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalSousMatiere.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"

#include <QApplication>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>

#include <algorithm>
#include <cstring>
#include <string>

// The one instance of the screen. The free functions and cell helpers reach it through this
// pointer and accept null, which is its value until AfficherSaisieAppreciations has run.
TFicheAppreciationBulletin* FicheAppreciationBulletin = nullptr;
// Makes showing and hiding idempotent: a second show while it is true returns at once, as does a
// hide while it is false.
bool SaisieAppreciationsAffichee = false;

namespace {

const QColor Gris(0xE2, 0xE2, 0xE2);

// Turns a size class numbered from 1 into an array index from 0 and absorbs values out of range: 0
// gives 0, 3 gives 2, 9 gives 3. A test such as Classe(x) < 3 is therefore true for every class
// below 4.
int32_t Classe(int32_t c) { return std::clamp(c, 1, 4) - 1; }

// Point size of the grids and their canvas by width class: larger with large system fonts.
int32_t TaillePoliceGrille() {
  constexpr int32_t Grandes[4] = {8, 8, 8, 9};
  constexpr int32_t Petites[4] = {6, 7, 7, 7};
  const int32_t c = Classe(ClasseLargeurEcran);
  return PetitesPolices ? Petites[c] : Grandes[c];
}

// Read again at each call, so grid headers take the current tab's colour whenever they are
// painted, while the title labels take it once in the constructor. OngletCourant must be a valid
// index of DescripteursOnglets, as nothing checks it here.
QColor CouleurZone() { return CouleurQt(DescripteursOnglets[OngletCourant].Couleur); }

// Draws one line of text, vertically centred, with the margin taken off both sides. The font and
// pen stay set on the painter afterwards, so a caller that draws something else has to set its
// own. The size is raised to at least 1 because QFont refuses point sizes of zero or less.
void Ecrire(QPainter* p, const QRect& R, const QString& T, int32_t Taille, bool Gras, Qt::Alignment A, int Marge = 5) {
  if (T.isEmpty()) return;
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(std::max(Taille, 1));
  f.setBold(Gras);
  p->setFont(f);
  p->setPen(Qt::black);
  EcrireTexteAligne(*p, R.adjusted(Marge, 0, -Marge, 0), static_cast<int>(A | Qt::AlignVCenter | Qt::TextSingleLine), T);
}

// Two special values give an empty text, which Ecrire skips, so such a cell shows its background
// alone.
QString TexteNote(ValeurNote v) {
  QString t;
  if (v == NoteNonConcernee || v == NoteSansResultat) return t;
  NoteEnTexte(v, true, t);
  return t;
}

// Zero, negative and unconvertible dates give an empty text, so a date that was not filled in
// leaves its cell or panel blank.
QString TexteDate(TypeDate d) {
  const QDate q = d > 0 ? JoursVersDate(d) : QDate();
  return q.isValid() ? QLocale().toString(q, QLocale::ShortFormat) : QString();
}

// The separator the locale writes between day and month in its short dates.
QChar SeparateurDate() {
  const QString f = QLocale().dateFormat(QLocale::ShortFormat);
  // The first character of the pattern that is not a letter is taken: dd.MM.yyyy gives a full stop
  // and M/d/yy a slash.
  for (QChar c : f)
    if (!c.isLetter()) return c;
  return QLatin1Char('/');
}

// The class's template made current, else the first in name order; false without any.
bool AllerModeleClasse(uint32_t Classe) {
  if (TableBulletins == nullptr) return false;
  if (TableClasses != nullptr && Classe != 0) {
    // The guard covers the class table alone. The move made on TableBulletins is this function's
    // result and stays in force, so callers put their own guard on that table when its position
    // matters.
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    AllerAEnregistrement(TableClasses, Classe);
    const uint32_t b = StatutTable == StatutTrouve ? TableClasses->Bulletin : 0;
    if (b != 0) {
      AllerAEnregistrement(TableBulletins, b);
      if (StatutTable == StatutTrouve) return true;
    }
  }
  // Reached for class 0, for a class without a template and for a template number that is not
  // found.
  PremierEnregistrement(TableBulletins, 2);
  return StatutTable > 0;
}

// The record number behind the selected class. ClassesCombo runs parallel to the items of
// ComboClasse, so the same index serves both. Zero stands for no class and is returned without a
// screen, without a selection or for an index past the list.
uint32_t ClasseChoisie() {
  TFicheAppreciationBulletin* f = FicheAppreciationBulletin;
  if (f == nullptr) return 0;
  const int i = f->ComboClasse->currentIndex();
  return i >= 0 && i < static_cast<int>(f->ClassesCombo.size()) ? f->ClassesCombo[static_cast<std::size_t>(i)] : 0;
}

// The class and the student shown made current again (painting and editing read them).
void Courants() {
  const uint32_t c = ClasseChoisie();
  if (TableClasses != nullptr && c != 0) AllerAEnregistrement(TableClasses, c);
  if (TableEleves != nullptr && FicheAppreciationBulletin != nullptr && FicheAppreciationBulletin->EleveAffiche != 0)
    AllerAEnregistrement(TableEleves, FicheAppreciationBulletin->EleveAffiche);
}

// A record whose EstService is 0 is a sub-service; service 0 or a missing record answers false.
// The returned value is worked out before the guard goes out of scope, so StatutTable still
// describes the search made here.
bool EstSousService(uint32_t Service) {
  if (TableServices == nullptr || Service == 0) return false;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Service);
  return StatutTable == StatutTrouve && TableServices->EstService == 0;
}

// Callback of the walk started in ComboServiceChange. It stores the student's position in index 2,
// not the record number, so the set must be read back with AllerAPosition on that same index, and
// it holds good only while the index order stays unchanged.
bool NoterPositionEleve(void* Donnees) {
  AjouterElementEnFin(PositionDansIndex(TableEleves, 2), *static_cast<TypeTableauIndices*>(Donnees));
  return false;
}

// The text of a service row in ComboService.
QString TexteLigneService(const TypeLigneService& Ligne) {
  if (TableServices == nullptr) return {};
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Ligne.Service);
  if (StatutTable != StatutTrouve) return {};
  const TypeService s = *TableServices;
  // EstService decides which table Matiere points into: sub-subjects when it is 0, subjects
  // otherwise. Searching the wrong table would find an unrelated label.
  if (s.EstService == 0) {
    if (TableSousMatieres == nullptr) return {};
    GardePosition g(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
    AllerAEnregistrement(TableSousMatieres, s.Matiere);
    return StatutTable == StatutTrouve ? TableSousMatieres->Libelle.EnQString() : QString();
  }
  QString t;
  if (TableMatieres != nullptr) {
    GardePosition g(EmpilerPositionMatieres, DepilerPositionMatieres);
    AllerAEnregistrement(TableMatieres, s.Matiere);
    if (StatutTable == StatutTrouve) t = TableMatieres->Libelle.EnQString();
  }
  t += QStringLiteral("  ");
  // The name after the two spaces is the group's when the service has one, otherwise the class's:
  // a service on Maths for group 3A1 reads "Maths  3A1", and for the whole class 3A "Maths  3A".
  if (s.Groupe != 0 && TableGroupes != nullptr) {
    GardePosition g(EmpilerPositionGroupes, DepilerPositionGroupes);
    AllerAEnregistrement(TableGroupes, s.Groupe);
    if (StatutTable == StatutTrouve) t += TableGroupes->Nom.EnQString();
  } else if (TableClasses != nullptr) {
    GardePosition g(EmpilerPositionClasses, DepilerPositionClasses);
    AllerAEnregistrement(TableClasses, s.Classe);
    if (StatutTable == StatutTrouve) t += TableClasses->Nom.EnQString();
  }
  return t;
}

// Rows 1-4 of column "1": the student's label, the class name, "M+", "M-".
QString TexteLigneColonne1(int32_t ARow) {
  TFicheAppreciationBulletin* f = FicheAppreciationBulletin;
  switch (ARow) {
    case 1:
      // Taken from the member and not from LabelNomEleve, whose text may have been shortened to
      // fit its box.
      return f != nullptr ? f->NomEleveAffiche : QString();
    case 2:
      return f != nullptr ? f->LabelNomClasse->text() : QString();
    case 3:
      return Traduire("FicheAppreciationBulletinMHaute", "M+");
    case 4:
      return Traduire("FicheAppreciationBulletinMBasse", "M-");
    default:
      return {};
  }
}

// The current point's value on rows 1-4: the student, the class, the highest, the lowest.
ValeurNote ValeurLigne(const TypePointProgression& p, int32_t ARow) {
  switch (ARow) {
    case 1:
      return p.ValeurEleve;
    case 2:
      return p.ValeurClasse;
    case 3:
      return p.ValeurHaute;
    case 4:
      return p.ValeurBasse;
    default:
      return NoteSansResultat;
  }
}

// A sunken white box for one identity value; RemplirIdentite writes its caption.
TVekPanel* Valeur(QWidget* Parent, const char* Nom) {
  TVekPanel* p = PanneauBulletin(Parent, Nom);
  p->SetBevelOuter(bvLowered);
  p->SetColor(clWhite);
  p->SetAlignment(taLeftJustify);
  return p;
}

// The common base of the mark grids and the year grid. Zero options means they get neither
// AvecModification nor AvecMultiSelec, which the comment grid does receive. Fixed columns and
// scroll bars start at none and are set later by DefinirColonnesNotes and
// PanelListeNotesPreResize.
TVekStringList* Grille(QWidget* Parent, const char* Nom) {
  auto* l = new TVekStringList(Parent);
  l->setObjectName(QString::fromLatin1(Nom));
  l->SetFixedRows(0);
  l->SetFixedCols(0);
  l->SetScrollBars(ssNone);
  l->SetVekOptions(0);
  l->SetDefaultColWidth(50);
  return l;
}

}  // namespace

// The title depends on TypeNotationCourant: 1 means three terms, 2 two semesters, and anything
// else a single continuous period. Grid 3 has one possible name because it is shown for three
// terms alone.
QString NomPeriodeGrille(int32_t Grille) {
  if (Grille == 1) {
    if (TypeNotationCourant == 1) return Traduire("FicheAppreciationBulletinTrimestre1", "Trimestre1");
    if (TypeNotationCourant == 2) return Traduire("FicheAppreciationBulletinSemestre1", "Semestre1");
    return Traduire("FicheAppreciationBulletinContinue", "Continue");
  }
  if (Grille == 2)
    return TypeNotationCourant == 2 ? Traduire("FicheAppreciationBulletinSemestre2", "Semestre2")
                                    : Traduire("FicheAppreciationBulletinTrimestre2", "Trimestre2");
  return Traduire("FicheAppreciationBulletinTrimestre3", "Trimestre3");
}

// Moving the origin to the bottom left corner and turning by -90 degrees makes the text run
// upwards. The rectangle swaps the two sizes to match: a label 16 wide and 80 high is drawn in a
// box 80 long and 16 high, starting from the bottom.
void TRotatedLabel::paintEvent(QPaintEvent*) {
  if (FCaption.isEmpty()) return;
  QPainter p(this);
  p.setFont(font());
  p.setPen(Qt::black);
  p.translate(0, height());
  p.rotate(-90);
  EcrireTexteAligne(p, QRect(0, 0, height(), width()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FCaption);
}

// Red marks the last dated point of a period, silver the others. The walk counts points with a
// date in index 1 up to the nth, then looks at the next record: the end of the table, another
// period or a date of 0 means the period ends there. With three dated points in period 1 and two
// in period 2, n = 3 and n = 5 are red and n = 4 is silver. An n past the last point gives silver.
TCouleur CouleurColonneCourbe(int32_t n) {
  constexpr TCouleur Rouge = 0x0000FF, Argent = 0xC0C0C0;
  TypePointProgression* t = TablePointsProgression;
  if (t == nullptr) return Argent;
  // The walk moves the table, so the current record is kept here and restored before returning; a
  // caller may be in the middle of using it.
  const uint32_t courant = NumeroEnregistrement(t);
  PremierEnregistrement(t, 1);
  int32_t compte = 0;
  while (n > 0 && StatutTable > 0) {
    if (t->Date > 0 && ++compte == n) break;
    EnregistrementSuivant(t, 1);
  }
  TCouleur c = Argent;
  if (StatutTable > 0) {
    const uint32_t periode = t->Periode;
    EnregistrementSuivant(t, 1);
    if (StatutTable <= 0 || t->Periode != periode || t->Date == 0) c = Rouge;
  }
  if (courant != 0) AllerAEnregistrement(t, courant);
  return c;
}

// Makes current the assignment shown in column j of period i's grid. Columns 1 to 3 are summary
// columns, so column 4 is the first record after the period's own. If period 2's record is at
// position 6, column 5 leads to 6 + 2 = 8. The final test on Periode rejects a position that has
// run into the next period, as happens when this period has fewer assignments than the widest one.
bool AllerPointColonne(int32_t i, int32_t j) {
  if (j < 4 || !AllerPointPeriode(static_cast<uint32_t>(i))) return false;
  const uint32_t position = PositionDansIndex(TablePointsProgression, 1) + static_cast<uint32_t>(j - 3);
  if (position > NombreEnregistrements(TablePointsProgression)) return false;
  AllerAPosition(TablePointsProgression, 1, position);
  return StatutTable > 0 && TablePointsProgression->Periode == static_cast<uint32_t>(i);
}

// Starts after the period's own record, which holds averages, and walks index 1 to the end of the
// period. The counts can differ: an assignment where the student has no mark but the class has an
// average adds to Moyennes alone. Both are zeroed first, so an unknown period gives 0 and 0. The
// table is left past the period, and the caller must position it again.
void CompterDevoirsPeriode(int32_t i, uint32_t& NotesEleve, uint32_t& Moyennes) {
  NotesEleve = Moyennes = 0;
  if (!AllerPointPeriode(static_cast<uint32_t>(i))) return;
  EnregistrementSuivant(TablePointsProgression, 1);
  while (StatutTable > 0 && TablePointsProgression->Periode == static_cast<uint32_t>(i)) {
    if (EstNote(TablePointsProgression->ValeurEleve)) ++NotesEleve;
    if (EstNote(TablePointsProgression->ValeurClasse)) ++Moyennes;
    EnregistrementSuivant(TablePointsProgression, 1);
  }
}

TFicheAppreciationBulletin::TFicheAppreciationBulletin(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAppreciationBulletin"));
  // Both sets must be initialised before any code empties or fills them; the destructor frees
  // them.
  InitialiserEnsemble(ElevesService);
  InitialiserEnsemble(LignesServices);
  PanelAppreciationBulletin = PanneauBulletin(this, "PanelAppreciationBulletin");
  PanelAppreciationBulletin->SetBevelOuter(bvNone);

  PanelTitre = PanneauBulletin(PanelAppreciationBulletin, "PanelTitre");
  PanelTitre->SetBevelOuter(bvNone);
  const QColor zone = CouleurZone();
  auto titre = [&](const char* Nom, const std::string& Cle, const char* Defaut) {
    QLabel* l = EtiquetteBulletin(PanelTitre, Nom, Traduire("FicheAppreciationBulletin" + Cle, Defaut), 11);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, zone);
    l->setPalette(pal);
    return l;
  };
  LabelClasse = titre("LabelClasse", "LabelClasse", "Classe : ");
  LabelService = titre("LabelService", "LabelService", "Service : ");
  LabelEleve = titre("LabelEleve", "LabelEleve", "Elève : ");
  ComboClasse = new QComboBox(PanelTitre);
  ComboClasse->setObjectName(QStringLiteral("ComboClasse"));
  ComboService = new QComboBox(PanelTitre);
  ComboService->setObjectName(QStringLiteral("ComboService"));
  ComboEleve = new QComboBox(PanelTitre);
  ComboEleve->setObjectName(QStringLiteral("ComboEleve"));
  BtnPrecedent = new TVekSpeedButton(PanelTitre);
  BtnPrecedent->setObjectName(QStringLiteral("BtnPrecedent"));
  BtnSuivant = new TVekSpeedButton(PanelTitre);
  BtnSuivant->setObjectName(QStringLiteral("BtnSuivant"));
  // QComboBox emits activated for a choice made by the user, not for setCurrentIndex. The filling
  // code can therefore set an index without re-entering the cascade, and for the same reason it
  // has to call the next step itself.
  QObject::connect(ComboClasse, &QComboBox::activated, this, [this] { ComboClasseChange(); });
  QObject::connect(ComboService, &QComboBox::activated, this, [this] { ComboServiceChange(); });
  QObject::connect(ComboEleve, &QComboBox::activated, this, [this] { ComboEleveChange(); });
  BtnPrecedent->OnClick = [this](TVekSpeedButton*) { BtnPrecedentClick(); };
  BtnSuivant->OnClick = [this](TVekSpeedButton*) { BtnSuivantClick(); };
  PanelTitre->OnPreResize = [this](TVekCustomPanel*) { PanelTitrePreResize(); };

  PanelListeNotes = PanneauBulletin(PanelAppreciationBulletin, "PanelListeNotes");
  PanelListeNotes->SetBevelOuter(bvNone);
  for (int32_t i = 0; i < 3; ++i) {
    const std::string nom = "ListeNotes" + std::to_string(i + 1);
    ListeNotes[static_cast<std::size_t>(i)] = Grille(PanelListeNotes, nom.c_str());
    ListeNotes[static_cast<std::size_t>(i)]->SetDefaultRowHeight(18);
  }
  // The grid that carries the scroll bar scrolls those above it.
  ListeNotes[2]->OnTopLeftChanged = [this](TVekCustomList*) {
    for (int i = 0; i < 2; ++i) ListeNotes[static_cast<std::size_t>(i)]->SetLeftCol(ListeNotes[2]->LeftCol());
  };
  // With two periods the second grid carries the scroll bar, so it has to drive the first one by
  // itself.
  ListeNotes[1]->OnTopLeftChanged = [this](TVekCustomList*) { ListeNotes[0]->SetLeftCol(ListeNotes[1]->LeftCol()); };
  PanelListeNotes->OnPreResize = [this](TVekCustomPanel*) { PanelListeNotesPreResize(); };

  PanelGraphe = PanneauBulletin(PanelAppreciationBulletin, "PanelGraphe");
  PanelGraphe->SetBevelOuter(bvNone);
  PanelFondTitreGraphe = PanneauBulletin(PanelGraphe, "PanelFondTitreGraphe");
  PanelFondTitreGraphe->SetBevelOuter(bvNone);
  PanelTitreGraphe = PanneauBulletin(PanelFondTitreGraphe, "PanelTitreGraphe");
  PanelTitreGraphe->SetCaption(
      Traduire("FicheAppreciationBulletinPanelProgression", "Progression de l'élève par rapport à la classe"));
  {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(true);
    PanelTitreGraphe->setFont(f);
  }
  LabelNomClasse = EtiquetteBulletin(PanelGraphe, "LabelNomClasse", QString(), 11);
  LabelNomEleve = EtiquetteBulletin(PanelGraphe, "LabelNomEleve", QString(), 11);
  SuivreEtiquette(LabelNomEleve, CoupeNom);
  GrapheCourbe = new TVekGrapheCourbe(PanelGraphe);
  GrapheCourbe->setObjectName(QStringLiteral("GrapheCourbe"));
  GrapheCourbe->SetMargeGauche(20);
  GrapheCourbe->SetMargeBasse(20);
  GrapheCourbe->SetMinLargeurColonne(15);
  GrapheCourbe->SetMinHauteurLigne(5);
  GrapheCourbe->SetHauteurLigne(10);
  GrapheCourbe->SetNombreColonnes(0);
  // Column n counts from 0, and index 2 is relied on to put the period records before the dated
  // points. With three periods, column 0 is position 4. The value callbacks below use the same
  // sum, and DefinirCourbe leaves the same number of records out of the column count, so these
  // must change together. The label is day then month on two digits, 5 March giving 05 and 03
  // around the locale's separator.
  GrapheCourbe->SurTitreColSup = [this](QObject*, int n, int) {
    if (TablePointsProgression == nullptr) return QString();
    AllerAPosition(TablePointsProgression, 2, static_cast<uint32_t>(NombrePeriodes + n + 1));
    if (StatutTable <= 0) return QString();
    const QDate d = JoursVersDate(TablePointsProgression->Date);
    if (!d.isValid()) return QString();
    return QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) + SeparateurDate() +
           QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
  };
  // Row 0 is the top of the scale, 20, and each row goes down by one, in step with the 20 rows set
  // in DefinirCourbe.
  GrapheCourbe->SurTitreLigne = [](QObject*, int n) { return QString::number(20 - n); };
  // Curve 0 is the class and any other number the student. An absent record gives
  // NoteSansResultat, not 0, which would be a real mark.
  GrapheCourbe->SurValeurCourbe = [this](QObject*, uint32_t Courbe, int n) {
    if (TablePointsProgression == nullptr) return static_cast<uint16_t>(NoteSansResultat);
    AllerAPosition(TablePointsProgression, 2, static_cast<uint32_t>(NombrePeriodes + n + 1));
    if (StatutTable <= 0) return static_cast<uint16_t>(NoteSansResultat);
    return static_cast<uint16_t>(Courbe != 0 ? TablePointsProgression->ValeurEleve : TablePointsProgression->ValeurClasse);
  };
  GrapheCourbe->SurValeurCourbeFond = [this](QObject*, int n) {
    if (TablePointsProgression == nullptr) return static_cast<uint16_t>(NoteSansResultat);
    AllerAPosition(TablePointsProgression, 2, static_cast<uint32_t>(NombrePeriodes + n + 1));
    if (StatutTable <= 0) return static_cast<uint16_t>(NoteSansResultat);
    return static_cast<uint16_t>(TablePointsProgression->ValeurClasse);
  };
  // Colours are written blue, green, red, so 0x00FFFF is yellow: the student's curve is yellow and
  // the class's black.
  GrapheCourbe->SurCouleurCourbe = [](QObject*, uint32_t Courbe) { return Courbe != 0 ? TCouleur{0x00FFFF} : clBlack; };
  GrapheCourbe->SurCouleurColonne = [](QObject*, int n) { return CouleurColonneCourbe(n); };
  GrapheCourbe->SurMessageGrapheVide = [](QObject*) {
    return Traduire("FicheAppreciationBulletinGrpaheVide", QStringLiteral("Pas de note"));
  };
  PanelGraphe->OnPreResize = [this](TVekCustomPanel*) {
    const int w = PanelGraphe->width(), h = PanelGraphe->height();
    PanelFondTitreGraphe->setGeometry(0, 0, w, 20);
    PanelTitreGraphe->setGeometry(0, 0, w, 20);
    LabelNomClasse->setGeometry(4, 22, w / 2 - 4, 16);
    LabelNomEleve->setGeometry(w / 2, 22, w / 2 - 4, 16);
    GrapheCourbe->setGeometry(0, 40, w, std::max(0, h - 40));
  };

  PanelInfosEleve = PanneauBulletin(PanelAppreciationBulletin, "PanelInfosEleve");
  PanelInfosEleve->SetBevelOuter(bvNone);
  LabelNom = EtiquetteBulletin(PanelInfosEleve, "LabelNom", Traduire("FicheAppreciationBulletinLabelNom", "Nom"), 11);
  PanelNom = Valeur(PanelInfosEleve, "PanelNom");
  LabelPrenom =
      EtiquetteBulletin(PanelInfosEleve, "LabelPrenom", Traduire("FicheAppreciationBulletinLabelPrenom", "Prénom"), 11);
  PanelPrenom = Valeur(PanelInfosEleve, "PanelPrenom");
  LabelNaissance = EtiquetteBulletin(PanelInfosEleve, "LabelNaissance",
                                     Traduire("FicheAppreciationBulletinLabelNaissance", "Née le"), 11);
  PanelNaissance = Valeur(PanelInfosEleve, "PanelNaissance");
  LabelDateEntree = EtiquetteBulletin(PanelInfosEleve, "LabelDateEntree",
                                      Traduire("FicheAppreciationBulletinLabelDateEntree", "Date d'entrée"), 11);
  PanelDateEntree = Valeur(PanelInfosEleve, "PanelDateEntree");
  LabelSexe =
      EtiquetteBulletin(PanelInfosEleve, "LabelSexe", Traduire("FicheAppreciationBulletinLabelSexe", "Sexe"), 11);
  PanelSexe = PanneauBulletin(PanelInfosEleve, "PanelSexe");
  PanelSexe->SetBevelOuter(bvNone);
  BtnSexeM = new QRadioButton(Traduire("FicheAppreciationBulletinBtnSexeM", "M"), PanelSexe);
  BtnSexeM->setObjectName(QStringLiteral("BtnSexeM"));
  BtnSexeF = new QRadioButton(Traduire("FicheAppreciationBulletinBtnSexeF", "F"), PanelSexe);
  BtnSexeF->setObjectName(QStringLiteral("BtnSexeF"));
  CheckBoxRedoublant =
      new QCheckBox(Traduire("FicheAppreciationBulletinCheckBoxRedoublant", "Redoublant"), PanelInfosEleve);
  CheckBoxRedoublant->setObjectName(QStringLiteral("CheckBoxRedoublant"));
  // Read-only: the identity is edited elsewhere.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{BtnSexeM, BtnSexeF, CheckBoxRedoublant})
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
  ListeInfos = Grille(PanelInfosEleve, "ListeInfos");
  ListeInfos->SetDefaultRowHeight(19);
  {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(TaillePoliceGrille());
    ListeInfos->setFont(f);
  }
  // Gives the year grid its columns and five rows before the resize hook is set, since
  // PanelInfosElevePreResize works out its height from the row count.
  DefinirListeInfos();
  PanelInfosEleve->OnPreResize = [this](TVekCustomPanel*) { PanelInfosElevePreResize(); };

  PanelAppreciation = PanneauBulletin(PanelAppreciationBulletin, "PanelAppreciation");
  PanelAppreciation->SetBevelOuter(bvNone);
  ListeAppreciation = new TVekStringList(PanelAppreciation);
  ListeAppreciation->setObjectName(QStringLiteral("ListeAppreciation"));
  ListeAppreciation->SetFixedCols(0);
  ListeAppreciation->SetFixedRows(1);
  ListeAppreciation->SetScrollBars(ssNone);
  ListeAppreciation->SetVekOptions(static_cast<TVekOptions>(AvecModification | AvecMultiSelec));
  // Without tracking, Qt reports mouse moves only while a button is held, and the cursor below
  // would not follow the pointer.
  ListeAppreciation->setMouseTracking(true);
  ListeAppreciation->viewport()->setMouseTracking(true);
  // The yellow background of a selected cell is painted by PeindreAppreciation, so a change of
  // selection has to repaint the grid.
  ListeAppreciation->SurSelection = [](TVekCustomList* L) { L->InvaliderListe(); };
  ListeAppreciation->OnMouseMove = [](TVekCustomList* Sender, TShiftState, int X, int Y) {
    auto* l = static_cast<TVekStringList*>(Sender);
    int32_t c = -1, r = -1;
    l->MouseToCell(X, Y, c, r);
    // The test covers data cells alone. Outside any cell MouseToCell leaves the -1 values, and
    // there and on the header row the normal cursor returns.
    const bool interdit = c >= 0 && r >= l->FixedRows() && !SaisieAppreciationCaseAutorisee(ServiceCourantSelection);
    if (interdit)
      l->viewport()->setCursor(Qt::ForbiddenCursor);
    else
      l->viewport()->unsetCursor();
  };
  PanelRotatedLabel = PanneauBulletin(PanelAppreciation, "PanelRotatedLabel");
  PanelRotatedLabel->SetBevelOuter(bvNone);
  for (int32_t i = 0; i < 3; ++i) {
    auto* r = new TRotatedLabel(PanelRotatedLabel);
    r->setObjectName(QStringLiteral("RotatedLabelPeriode%1").arg(i + 1));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(true);
    r->setFont(f);
    RotatedLabelPeriode[static_cast<std::size_t>(i)] = r;
  }
  // Kept hidden: it takes the grid's font in DefinirGrilleAppreciation and serves LignesCase as a
  // measure for line breaks.
  MemoSaisie = new QPlainTextEdit(PanelAppreciation);
  MemoSaisie->setObjectName(QStringLiteral("MemoSaisie"));
  MemoSaisie->hide();
  PanelAppreciation->OnPreResize = [this](TVekCustomPanel*) { PanelAppreciationPreResize(); };

  PanelAppreciationBulletin->OnPreResize = [this](TVekCustomPanel*) { PanelAppreciationBulletinPreResize(); };
}

// ViderListeServices takes no argument and works on the current service list, so the guard first
// makes this screen's own list the current one.
TFicheAppreciationBulletin::~TFicheAppreciationBulletin() {
  LibererEnsemble(ElevesService);
  LibererEnsemble(LignesServices);
  GardeListeServices garde(&ListeServices);
  ViderListeServices();
}

// ---- Title panel: class, service and student ----

void TFicheAppreciationBulletin::ComboClasseChange() {
  // Everything that depended on the previous class is emptied first, so a class that is not found
  // leaves an empty service combo, and the cascade still runs to the end and clears the rest of
  // the screen.
  ViderEnsemble(LignesServices);
  LabelNomClasse->clear();
  GardeListeServices gardeListe(&ListeServices);
  ViderListeServices();
  const uint32_t classe = ClasseChoisie();
  if (classe != 0 && TableClasses != nullptr) {
    AllerAEnregistrement(TableClasses, classe);
    if (StatutTable == StatutTrouve) {
      // A copy, because the calls that follow may move the class table while the name and the
      // notation type are still needed.
      const TypeClasse c = *TableClasses;
      // Slot 3 is the class selection shared with other screens. InitialiserSaisieAppreciations
      // reads its first element to reopen on the same class.
      TypeTableauIndices& s = DescripteursListesRessources[3].Selection;
      ViderEnsemble(s);
      AjouterElement(classe, s);
      if (FicheListeClasses != nullptr && FicheListeClasses->Active()) {
        FicheListeClasses->Liste->ViderSelection();
        const int32_t ligne = FicheListeClasses->LigneEnregistrement(classe);
        if (ligne > 0) FicheListeClasses->Liste->SelectionnerLigne(static_cast<uint32_t>(ligne));
      }
      LabelNomClasse->setText(c.Nom.EnQString());
      // Has to come before the cascade reaches MontrerEleve, which derives the number of periods
      // from the current notation type.
      AdapterPeriodeALaNotation(c.TypeNotation);
      TypeTableauIndices ids;
      InitialiserEnsemble(ids);
      AjouterElement(classe, ids);
      CalculerListeServices(3, ids);
      LibererEnsemble(ids);
      // LignesServices holds positions in the service list, counted from 1, while combo items
      // count from 0: item 0 corresponds to LignesServices[1].
      if (ListeServices.Lignes != nullptr)
        for (uint32_t i = 1; i <= NombreEnregistrements(ListeServices.Lignes); ++i) AjouterElementEnFin(i, LignesServices);
    }
  }
  ComboService->clear();
  int selection = LignesServices.Nombre > 0 ? 0 : -1;
  for (uint32_t i = 1; i <= LignesServices.Nombre; ++i) {
    AllerAPosition(ListeServices.Lignes, 1, LignesServices[i]);
    if (StatutTable <= 0) continue;
    const TypeLigneService l = *ListeServices.Lignes;
    ComboService->addItem(TexteLigneService(l));
    // The service already chosen stays selected when the new class also has it; otherwise the
    // first row is taken, or -1 when there is none.
    if (ServiceCourantSelection != 0 && l.Service == ServiceCourantSelection) selection = static_cast<int>(i) - 1;
  }
  ComboService->setCurrentIndex(selection);
  ComboServiceChange();
}

// Finds the service behind the combo item, gathers its students and passes on to ComboEleveChange.
// Without a valid service the student set stays empty, and the cascade continues so that the
// display is cleared.
void TFicheAppreciationBulletin::ComboServiceChange() {
  ViderEnsemble(ElevesService);
  GardeListeServices gardeListe(&ListeServices);
  const int item = ComboService->currentIndex();
  uint32_t service = 0;
  if (item >= 0 && static_cast<uint32_t>(item) < LignesServices.Nombre && ListeServices.Lignes != nullptr) {
    AllerAPosition(ListeServices.Lignes, 1, LignesServices[static_cast<uint32_t>(item) + 1]);
    if (StatutTable > 0) service = ListeServices.Lignes->Service;
  }
  if (service != 0 && TableServices != nullptr) {
    AllerAEnregistrement(TableServices, service);
    if (StatutTable == StatutTrouve) {
      // Written only when a service is found, so after an empty combo it still holds the previous
      // service. MontrerEleve therefore also checks the combo's index.
      ServiceCourantSelection = service;
      GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
      ParcourirElevesDuService(NoterPositionEleve, &ElevesService);
    }
  }
  ComboEleve->clear();
  int selection = ElevesService.Nombre > 0 ? 0 : -1;
  const TypeTableauIndices& choisis = DescripteursListesRessources[5].Selection;
  for (uint32_t i = 1; i <= ElevesService.Nombre; ++i) {
    AllerAPosition(TableEleves, 2, ElevesService[i]);
    if (StatutTable <= 0) {
      // An empty item keeps the combo aligned with ElevesService. Skipping it would make every
      // later item open the wrong student.
      ComboEleve->addItem(QString());
      continue;
    }
    ComboEleve->addItem(AvecDistinctionEleve(TableEleves->Prenoms.EnQString() + QLatin1Char(' ') + TableEleves->Nom.EnQString(),
                                             NumeroEnregistrement(TableEleves)));
    // Keeps the student of the shared selection when the new service also has that student, so
    // changing the service does not jump back to the first name.
    if (choisis.Nombre > 0 && NumeroEnregistrement(TableEleves) == choisis[1]) selection = static_cast<int>(i) - 1;
  }
  ComboEleve->setCurrentIndex(selection);
  ComboEleveChange();
}

// EleveAffiche goes to 0 before the lookup, so an empty combo or a failed move ends in the empty
// display of MontrerEleve and not in the previous student's data.
void TFicheAppreciationBulletin::ComboEleveChange() {
  EleveAffiche = 0;
  NomEleveAffiche.clear();
  LabelNomEleve->clear();
  const int item = ComboEleve->currentIndex();
  if (item >= 0 && static_cast<uint32_t>(item) < ElevesService.Nombre && TableEleves != nullptr) {
    AllerAPosition(TableEleves, 2, ElevesService[static_cast<uint32_t>(item) + 1]);
    if (StatutTable > 0) EleveAffiche = NumeroEnregistrement(TableEleves);
  }
  if (EleveAffiche != 0) {
    // A copy, since the naming and selection calls below may move the student table.
    const TypeEleve e = *TableEleves;
    const QString prenom = e.Prenoms.EnQString();
    // The whole first names, as every list names a student; the label lowers or cuts it to its box.
    NomEleveAffiche = AvecDistinctionEleve(
        prenom.isEmpty() ? e.Nom.EnQString() : e.Nom.EnQString() + QLatin1Char(' ') + prenom, EleveAffiche);
    LabelNomEleve->setText(NomEleveAffiche);
    AjusterEtiquette(LabelNomEleve);
    // A temporary set of one element makes the displayed student the whole of the shared student
    // selection; it is freed straight after the call.
    TypeTableauIndices seul;
    InitialiserEnsemble(seul);
    AjouterElement(EleveAffiche, seul);
    RemplacerSelectionEleves(seul);
    LibererEnsemble(seul);
  }
  MontrerEleve();
}

// The last step of the cascade. The number of periods comes first, because the grids, the curve
// and the comment rows are all sized from it; next the model is computed, or created empty; last
// come the four display steps that read it. Notation 1 gives 3 periods, 2 gives 2, and anything
// else gives 1.
void TFicheAppreciationBulletin::MontrerEleve() {
  NombrePeriodes = TypeNotationCourant == 1 ? 3 : TypeNotationCourant == 2 ? 2 : 1;
  if (EleveAffiche != 0 && ServiceCourantSelection != 0 && ComboService->currentIndex() >= 0) {
    // The calculation depends on the current class and student, which the filling of the combos
    // may have moved away from.
    Courants();
    CalculerSaisieAppreciations(ServiceCourantSelection);
  } else {
    // Nothing to show: the model stays empty.
    CreerTablePointsProgression();
    CreerTableCasesAppreciation();
    MoyenneEleveAnnee = MoyenneHauteAnnee = MoyenneBasseAnnee = MoyenneClasseAnnee = NoteSansResultat;
  }
  DefinirGrillesDevoirs();
  DefinirCourbe();
  RemplirIdentite();
  DefinirGrilleAppreciation();
}

// Wraps around: with three students, index 2 goes to (2 + 1) % 3 = 0. From -1 it goes to 0. The
// count is tested first because a modulo by zero is undefined.
void TFicheAppreciationBulletin::BtnSuivantClick() {
  // Done before the combo moves, because the cell being edited would then belong to another
  // student.
  AnnulerEditionEnCours();
  const int n = ComboEleve->count();
  if (n == 0) return;
  ComboEleve->setCurrentIndex((ComboEleve->currentIndex() + 1) % n);
  ComboEleveChange();
}

void TFicheAppreciationBulletin::BtnPrecedentClick() {
  AnnulerEditionEnCours();
  const int n = ComboEleve->count();
  if (n == 0) return;
  const int i = ComboEleve->currentIndex();
  // Both index 0 and -1 go to the last student.
  ComboEleve->setCurrentIndex(i <= 0 ? n - 1 : i - 1);
  ComboEleveChange();
}

// ---- Identity ----

void TFicheAppreciationBulletin::RemplirIdentite() {
  // Starts from a blank record, so without a student the captions come out empty, the repeater box
  // is cleared and the M button is the one checked.
  TypeEleve e{};
  if (EleveAffiche != 0 && TableEleves != nullptr) {
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    AllerAEnregistrement(TableEleves, EleveAffiche);
    if (StatutTable == StatutTrouve) e = *TableEleves;
  }
  const QString nom = e.Nom.EnQString(), prenom = e.Prenoms.EnQString();
  // The compact panel has no first-name row: the name panel carries it.
  if (Classe(ClasseLargeurEcran) < 3 || Classe(ClasseHauteurEcran) < 3)
    PanelNom->SetCaption(EleveAffiche != 0 ? prenom + QLatin1Char(' ') + nom : QString());
  else
    PanelNom->SetCaption(nom);
  PanelPrenom->SetCaption(prenom);
  PanelNaissance->SetCaption(TexteDate(e.DateNaissance));
  PanelDateEntree->SetCaption(TexteDate(e.DateEntree));
  BtnSexeF->setChecked(e.Sexe == 1);
  BtnSexeM->setChecked(e.Sexe != 1);
  CheckBoxRedoublant->setChecked(e.Annees[1].Redoublant != 0);
  ListeInfos->InvaliderListe();
}

// Stacks the year grid, the name rows and the two half-width columns from top to bottom, with y as
// the running position. In the compact layout the first-name row is hidden and y does not advance
// for it, so what follows moves up.
void TFicheAppreciationBulletin::PanelInfosElevePreResize() {
  const bool compact = Classe(ClasseHauteurEcran) < 3;
  const int32_t hauteurLigne = compact ? 15 : 18;
  const int w = PanelInfosEleve->width();
  ListeInfos->SetDefaultRowHeight(hauteurLigne);
  for (int32_t r = 0; r < ListeInfos->RowCount(); ++r) ListeInfos->SetRowHeights(r, hauteurLigne);
  // Each row takes its height plus one pixel, and four more are added at the end: five rows of 15
  // give 16 * 5 + 4 = 84, and five of 18 give 99.
  const int hInfos = (hauteurLigne + 1) * ListeInfos->RowCount() + 4;
  ListeInfos->setGeometry(0, 0, w, hInfos);
  constexpr int Etiquette = 70, H = 20;
  int y = hInfos + 4;
  LabelNom->setText(compact ? Traduire("FicheAppreciationBulletinLabelIdentEleve", "Elève")
                            : Traduire("FicheAppreciationBulletinLabelNom", "Nom"));
  LabelNom->setGeometry(2, y, Etiquette, H);
  PanelNom->setGeometry(Etiquette + 4, y, std::max(0, w - Etiquette - 6), H);
  y += H + 2;
  LabelPrenom->setVisible(!compact);
  PanelPrenom->setVisible(!compact);
  if (!compact) {
    LabelPrenom->setGeometry(2, y, Etiquette, H);
    PanelPrenom->setGeometry(Etiquette + 4, y, std::max(0, w - Etiquette - 6), H);
    y += H + 2;
  }
  // Called again here because the caption of PanelNom depends on the size class: it carries the
  // first name when the first-name row may be absent.
  RemplirIdentite();
  // Two half-width columns: birth date and date of entry, sex and the repeater box.
  const int demi = w / 2;
  constexpr int Libelle = 14;
  LabelNaissance->setGeometry(2, y, demi - 4, Libelle);
  PanelNaissance->setGeometry(2, y + Libelle, demi - 4, H);
  LabelSexe->setGeometry(demi + 2, y, demi - 4, Libelle);
  PanelSexe->setGeometry(demi + 2, y + Libelle, demi - 4, H);
  BtnSexeM->setGeometry(0, 0, 40, H);
  BtnSexeF->setGeometry(44, 0, 40, H);
  y += Libelle + H + 2;
  LabelDateEntree->setGeometry(2, y, demi - 4, Libelle);
  PanelDateEntree->setGeometry(2, y + Libelle, demi - 4, H);
  CheckBoxRedoublant->setGeometry(demi + 2, y + Libelle, demi - 4, H);
}

// ---- Grade grids and the year grid ----

void TFicheAppreciationBulletin::DefinirColonnesNotes(TVekStringList* L, int32_t Grille) {
  // Shared by the three period grids and, with Grille 0, the year grid. Fixed columns go back to 0
  // while the columns are rebuilt and are set again at the end. Without any assignment a period
  // grid has three columns in all, so two are fixed instead of three, which leaves one that can
  // scroll.
  L->SetFixedCols(0);
  L->ViderColonnes();
  L->SetDefaultColWidth(50);
  // The column's number is both its name, used by LargeurColonneNommee, and the value captured for
  // painting, so a cell is drawn by what the column is and not by its place on screen.
  auto colonne = [this, L, Grille](int32_t Numero, int32_t Largeur) {
    L->AjouterColonne(QString::number(Numero), Largeur, nullptr, nullptr,
                      [this, Grille, Numero](TVekStringList* Liste, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
                        if (Grille == 0)
                          PeindreInfos(Numero, ARow, R);
                        else
                          PeindreNotes(Liste, Grille, Numero, ARow, R);
                      },
                      nullptr, QString());
  };
  colonne(1, 110);
  colonne(2, 50);
  colonne(3, 35);
  if (Grille != 0)
    for (int32_t j = 4; j < 4 + FColonnesDevoirs; ++j) colonne(j, 50);
  L->ReconstruireColonnes();
  L->SetFixedRows(0);
  // A title row and four value rows. TexteLigneColonne1, ValeurLigne and the array in PeindreInfos
  // all follow this numbering and must change together.
  L->SetRowCount(5);
  // The year grid scrolls nothing.
  if (Grille != 0) L->SetFixedCols(FColonnesDevoirs < 2 ? 2 : 3);
}

void TFicheAppreciationBulletin::DefinirListeInfos() {
  ListeInfos->SetScrollBars(ssNone);
  DefinirColonnesNotes(ListeInfos, 0);
}

// All the period grids get the column count of the fullest period, so they can scroll together.
// With 4, 7 and 2 assignments each grid has columns 4 to 10, and AllerPointColonne leaves the
// surplus cells blank in the shorter periods.
void TFicheAppreciationBulletin::DefinirGrillesDevoirs() {
  for (TVekStringList* L : ListeNotes) L->hide();
  FColonnesDevoirs = 0;
  for (int32_t i = 1; i <= NombrePeriodes; ++i)
    FColonnesDevoirs = std::max(FColonnesDevoirs, static_cast<int32_t>(NombreDevoirsPeriode(static_cast<uint32_t>(i))));
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(TaillePoliceGrille());
  for (int32_t i = 1; i <= 3; ++i) {
    TVekStringList* L = ListeNotes[static_cast<std::size_t>(i - 1)];
    L->setFont(f);
    L->SetScrollBars(ssNone);
    DefinirColonnesNotes(L, i);
    // Returns to the first scrolling column; otherwise a position kept from the previous student
    // could lie beyond the new columns.
    L->SetLeftCol(L->FixedCols());
  }
  for (int32_t i = 1; i <= NombrePeriodes; ++i) ListeNotes[static_cast<std::size_t>(i - 1)]->show();
  PanelListeNotesPreResize();
}

// Divides the panel's height between the grids in use and gives the scroll bar to the last of
// them. That grid is made taller by the height of the bar, so its rows stay as high as those of
// the others.
void TFicheAppreciationBulletin::PanelListeNotesPreResize() {
  TVekStringList* premiere = ListeNotes[0];
  const int32_t w = premiere->LargeurColonneNommee(QStringLiteral("1")) + premiere->LargeurColonneNommee(QStringLiteral("2")) +
                    premiere->LargeurColonneNommee(QStringLiteral("3")) + premiere->x() + 8;
  const int32_t n = std::clamp(NombrePeriodes, 1, 3);
  // With summary columns of 110, 50 and 35 and the grid at x = 0, w is 203. Ten assignments then
  // need 703 pixels, so a panel 600 wide gets the bar.
  const bool barre = PanelListeNotes->width() < FColonnesDevoirs * 50 + w;
  const int32_t disponible = std::max(0, PanelListeNotes->height() - (barre ? LargeurDefilement : 0));
  const int32_t part = disponible / n;
  // A fifth of the grid's share, less one pixel: 360 pixels over three periods give 120 each and
  // rows of 23. The floor of 1 covers a panel with no height yet.
  const int32_t ligne = std::max(1, part / 5 - 1);
  int32_t y = 0;
  for (int32_t i = 1; i <= 3; ++i) {
    TVekStringList* L = ListeNotes[static_cast<std::size_t>(i - 1)];
    const bool derniere = i == n;
    L->SetScrollBars(barre && derniere ? ssHorizontal : ssNone);
    const int32_t h = part + (barre && derniere ? LargeurDefilement : 0);
    L->setGeometry(0, y, PanelListeNotes->width(), h);
    L->SetDefaultRowHeight(ligne);
    for (int32_t r = 0; r < L->RowCount(); ++r) L->SetRowHeights(r, ligne);
    if (i <= n) y += h;
  }
}

// Paints one cell of a period grid. Each branch positions TablePointsProgression itself, since
// cells can be painted in any order and the previous one may have left the table anywhere.
void TFicheAppreciationBulletin::PeindreNotes(TVekStringList* L, int32_t Grille, int32_t Colonne, int32_t ARow, QRect& R) {
  QPainter* p = L->Canvas();
  if (p == nullptr) return;
  const int32_t taille = TaillePoliceGrille();
  if (Colonne == 1) {
    if (ARow == 0) {
      p->fillRect(R, CouleurZone());
      Ecrire(p, R, NomPeriodeGrille(Grille), 10, true, Qt::AlignLeft);
    } else {
      p->fillRect(R, Gris);
      Ecrire(p, R, TexteLigneColonne1(ARow), 9, false, Qt::AlignLeft);
    }
    return;
  }
  if (Colonne == 2 || Colonne == 3) {
    if (ARow == 0) {
      p->fillRect(R, CouleurZone());
      // The grids are stacked with the same columns, so only the first one carries these two
      // headings.
      if (Grille == 1)
        Ecrire(p, R,
               Colonne == 2 ? Traduire("FicheAppreciationBulletinMoyenne", "Moyenne")
                            : Traduire("FicheAppreciationBulletinNombre", "Nbre"),
               7, true, Qt::AlignCenter);
      return;
    }
    p->fillRect(R, Colonne == 2 ? QColor(Qt::yellow) : Gris);
    if (Colonne == 2) {
      // The period's own record holds the averages and the highest and lowest values, so column 2
      // reads it directly.
      if (!AllerPointPeriode(static_cast<uint32_t>(Grille))) return;
      Ecrire(p, R, TexteNote(ValeurLigne(*TablePointsProgression, ARow)), taille, ARow == 1, Qt::AlignRight);
    } else if (ARow <= 2 && AllerPointPeriode(1)) {
      // Row 1 counts the student's marks and row 2 the assignments with a class average; rows 3
      // and 4 have no count.
      uint32_t notes = 0, moyennes = 0;
      CompterDevoirsPeriode(Grille, notes, moyennes);
      Ecrire(p, R, QString::number(ARow == 1 ? notes : moyennes), taille, false, Qt::AlignRight);
    }
    return;
  }
  // The grid number is first translated into the period it stands for; a closed period has its
  // assignment cells greyed.
  const bool close = PeriodeCloturee(PeriodeLigneAppreciation(static_cast<uint32_t>(Grille)));
  p->fillRect(R, close ? Gris : QColor(Qt::white));
  if (!AllerPointColonne(Grille, Colonne)) {
    if (ARow == 0) p->fillRect(R, Gris);
    return;
  }
  const TypePointProgression point = *TablePointsProgression;
  if (ARow == 0) {
    p->fillRect(R, Gris);
    // The heading is split in two halves, the date above and the sub-subject below. The lower half
    // stays empty when the selected service is itself a sub-service.
    const int demi = R.height() / 2;
    Ecrire(p, QRect(R.left(), R.top(), R.width(), demi), TexteDate(point.Date), 7, false, Qt::AlignCenter, 0);
    if (!EstSousService(ServiceCourantSelection))
      Ecrire(p, QRect(R.left(), R.top() + demi, R.width(), R.height() - demi), point.SousMatiere.EnQString(), 7, false,
             Qt::AlignCenter, 0);
    return;
  }
  Ecrire(p, R, TexteNote(ValeurLigne(point, ARow)), taille, ARow == 1, Qt::AlignRight);
}

void TFicheAppreciationBulletin::PeindreInfos(int32_t Colonne, int32_t ARow, QRect& R) {
  QPainter* p = ListeInfos->Canvas();
  if (p == nullptr) return;
  const int32_t taille = TaillePoliceGrille();
  if (ARow == 0) {
    p->fillRect(R, CouleurZone());
    if (Colonne == 1) Ecrire(p, R, Traduire("FicheAppreciationBulletinAnnee", "Année"), 10, true, Qt::AlignLeft);
    if (Colonne == 2) Ecrire(p, R, Traduire("FicheAppreciationBulletinMoyenne", "Moyenne"), 7, true, Qt::AlignCenter);
    if (Colonne == 3) Ecrire(p, R, Traduire("FicheAppreciationBulletinNombre", "Nbre"), 7, true, Qt::AlignCenter);
    return;
  }
  if (Colonne == 1) {
    p->fillRect(R, Gris);
    Ecrire(p, R, TexteLigneColonne1(ARow), 9, false, Qt::AlignLeft);
  } else if (Colonne == 2) {
    p->fillRect(R, Qt::yellow);
    // Indexed by row, in the order of the labels in TexteLigneColonne1: student, class, highest,
    // lowest. Slot 0 only keeps the indices aligned, as row 0 has already returned.
    const ValeurNote v[5] = {NoteSansResultat, MoyenneEleveAnnee, MoyenneClasseAnnee, MoyenneHauteAnnee, MoyenneBasseAnnee};
    Ecrire(p, R, TexteNote(v[std::clamp(ARow, 0, 4)]), taille, ARow == 1, Qt::AlignRight);
  } else {
    p->fillRect(R, Gris);
    if (ARow > 2 || TablePointsProgression == nullptr) return;
    // The year's count is the sum over the periods in use: 4, 3 and 5 marks give 12. Row 1 adds
    // the student's marks and row 2 the class averages.
    uint32_t total = 0;
    for (int32_t i = 1; i <= NombrePeriodes; ++i) {
      uint32_t notes = 0, moyennes = 0;
      CompterDevoirsPeriode(i, notes, moyennes);
      total += ARow == 1 ? notes : moyennes;
    }
    Ecrire(p, R, QString::number(total), taille, false, Qt::AlignRight);
  }
}

// ---- Curve ----

void TFicheAppreciationBulletin::DefinirCourbe() {
  GrapheCourbe->SetMaxColonnesVisibles(50);
  GrapheCourbe->AvecCourbeFond = 1;
  GrapheCourbe->SetNombreLignes(20);
  GrapheCourbe->SetLignesVisibles(20);
  const int32_t points = static_cast<int32_t>(NombreEnregistrements(TablePointsProgression));
  // Period records are in the table but get no column: 14 records with 3 periods make 11 columns.
  // The empty model has no records, so the difference is negative and is brought back to 0.
  GrapheCourbe->SetNombreColonnes(std::max(0, points - NombrePeriodes));
  GrapheCourbe->FixerNombreCourbes(2);
  GrapheCourbe->Reorganiser();
  GrapheCourbe->update();
}

// ---- Comment grid ----

int32_t TFicheAppreciationBulletin::RubriqueColonne(int32_t ACol) const {
  // Goes through the column's name because hidden columns shift the displayed positions: with the
  // first comment column hidden, displayed column 0 is named "2" and stands for comment 2.
  // NomColonneAffichee counts from 1. Any other name falls back to 1.
  const QString nom = ListeAppreciation->NomColonneAffichee(ACol + 1);
  if (nom == QLatin1String("2")) return 2;
  if (nom == QLatin1String("3")) return 3;
  return 1;
}

// Rebuilds the comment grid from the class's template: three columns are created each time and
// then shown or hidden, so the names "1" to "3" exist for every template.
void TFicheAppreciationBulletin::DefinirGrilleAppreciation() {
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(TaillePoliceGrille());
  ListeAppreciation->setFont(f);
  MemoSaisie->setFont(f);
  ListeAppreciation->SetFixedCols(0);
  ListeAppreciation->ViderColonnes();
  // Stays blank when there is no template at all. Its comment count is then 0, so none of the
  // three columns is shown.
  TypeBulletin b{};
  {
    GardePosition garde(EmpilerPositionBulletins, DepilerPositionBulletins);
    if (AllerModeleClasse(ClasseChoisie())) b = *TableBulletins;
  }
  static const char* const Obs[3] = {"Obs A : ", "Obs B : ", "Obs C : "};
  for (int32_t k = 1; k <= 3; ++k) {
    const QString titre = QString::fromLatin1(Obs[k - 1]) + b.RubriquesProfesseurs[k - 1].Libelle.EnQString();
    ListeAppreciation->AjouterColonne(
        QString::number(k), 200,
        [titre](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
          QPainter* p = L->Canvas();
          if (p == nullptr) return;
          p->fillRect(R, CouleurQt(clBtnFace));
          QFont t(QStringLiteral("Arial"));
          t.setPointSize(TaillePoliceGrille());
          t.setBold(true);
          p->setFont(t);
          p->setPen(Qt::black);
          EcrireTexteAligne(*p, R.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, titre);
        },
        nullptr,
        [this](TVekStringList*, int32_t ACol, int32_t ARow, QRect& R, TListVekDrawState Etat) {
          PeindreAppreciation(ACol, ARow, R, Etat);
        },
        [this](TVekStringList*, int32_t ACol, int32_t ARow, int32_t&, bool& Continuer) { EditerAppreciation(ACol, ARow, Continuer); },
        QString());
  }
  ListeAppreciation->ReconstruireColonnes();
  for (int32_t k = 1; k <= 3; ++k)
    ListeAppreciation->AfficherColonneNommee(QString::number(k),
                                             k <= b.NombreRubriquesProfesseurs && b.RubriquesProfesseurs[k - 1].Affichee == 1);
  ListeAppreciation->SetFixedCols(0);
  ListeAppreciation->SetFixedRows(1);
  // One header row and one row per period, so row r stands for period r.
  ListeAppreciation->SetRowCount(1 + NombrePeriodes);
  static const char* const Trimestres[3] = {"Trimestre1", "Trimestre2", "Trimestre3"};
  static const char* const Semestres[2] = {"Semestre1", "Semestre2"};
  // With a single continuous period the text stays empty, and labels beyond the number of periods
  // are hidden.
  for (int32_t r = 0; r < 3; ++r) {
    QString t;
    if (TypeNotationCourant == 1) t = Traduire("FicheAppreciationBulletin" + std::string(Trimestres[r]), Trimestres[r]);
    if (TypeNotationCourant == 2 && r < 2)
      t = Traduire("FicheAppreciationBulletin" + std::string(Semestres[r]), Semestres[r]);
    RotatedLabelPeriode[static_cast<std::size_t>(r)]->SetCaption(t);
    RotatedLabelPeriode[static_cast<std::size_t>(r)]->setVisible(r < NombrePeriodes);
  }
  PanelAppreciationPreResize();
  ListeAppreciation->InvaliderListe();
}

// Fits the rows and the shown columns to the inner area of the grid, then aligns the vertical
// period labels with the rows.
void TFicheAppreciationBulletin::PanelAppreciationPreResize() {
  const int w = PanelAppreciation->width(), h = PanelAppreciation->height();
  constexpr int Etiquettes = 16, Titre = 14;
  PanelRotatedLabel->setGeometry(0, Titre, Etiquettes, std::max(0, h - Titre));
  ListeAppreciation->setGeometry(Etiquettes, 0, std::max(0, w - Etiquettes), h);
  const int32_t n = std::max(NombrePeriodes, 1);
  const QRect interieur = ListeAppreciation->viewport()->geometry();
  // The header and the n + 1 grid lines come off before the division: 200 pixels, a header of 14,
  // three periods and lines of 1 pixel give (200 - 14 - 4) / 3 = 60 per row.
  const int32_t hauteur = std::max(0, (interieur.height() - Titre - (n + 1) * ListeAppreciation->ListLineWidth()) / n);
  ListeAppreciation->SetRowHeights(0, Titre);
  for (int32_t r = 1; r <= n && r < ListeAppreciation->RowCount(); ++r) ListeAppreciation->SetRowHeights(r, hauteur);
  int32_t colonnes = 0;
  for (int32_t k = 1; k <= 3; ++k)
    if (ListeAppreciation->ColonneNommeeAffichee(QString::number(k))) ++colonnes;
  // The width is shared between the shown columns alone; the test avoids a division by zero when
  // the template shows none.
  if (colonnes > 0) {
    const int32_t largeur = std::max(1, (interieur.width() - colonnes * ListeAppreciation->ListLineWidth()) / colonnes);
    for (int32_t k = 1; k <= 3; ++k) ListeAppreciation->FixerLargeurColonneNommee(QString::number(k), largeur);
  }
  for (int32_t r = 1; r <= 3; ++r) {
    TRotatedLabel* l = RotatedLabelPeriode[static_cast<std::size_t>(r - 1)];
    if (r >= ListeAppreciation->RowCount()) continue;
    const QRect cellule = ListeAppreciation->CellRect(0, r);
    // Labels live in a panel that starts below the header, so the header's height comes off the
    // cell's position, and 12 pixels are added as a top offset. When the cell has no valid
    // rectangle the position is calculated: row 2 with rows of 60 gives 14 + 60 - 14 + 12 = 72.
    const int haut = (cellule.isValid() ? cellule.top() : Titre + (r - 1) * hauteur) - Titre + 12;
    l->setGeometry(0, haut, Etiquettes, std::max(0, hauteur - 12));
  }
}

// Returns the comment of one cell broken into lines for painting. The header row, a position past
// the table, a case without a comment and a comment that is not found each give an empty list.
// TableCasesAppreciation is left on the case read.
QStringList TFicheAppreciationBulletin::LignesCase(int32_t ACol, int32_t ARow) const {
  if (TableCasesAppreciation == nullptr || TableAppreciations == nullptr || ARow < 1) return {};
  int32_t montrees = 0;
  for (int32_t k = 1; k <= 3; ++k)
    if (ListeAppreciation->ColonneNommeeAffichee(QString::number(k))) ++montrees;
  // Relies on the cases being stored row by row with one record per shown column. With two columns
  // shown, row 2 and displayed column 1 give (2 - 1) * 2 + 1 + 1 = 4. ACol must therefore be the
  // displayed position, not the comment number.
  const uint32_t position = static_cast<uint32_t>((ARow - 1) * montrees + ACol + 1);
  if (position > NombreEnregistrements(TableCasesAppreciation)) return {};
  AllerAPosition(TableCasesAppreciation, 1, position);
  if (StatutTable <= 0 || TableCasesAppreciation->Appreciation == 0) return {};
  QString texte;
  {
    GardePosition garde(EmpilerPositionAppreciations, DepilerPositionAppreciations);
    AllerAEnregistrement(TableAppreciations, TableCasesAppreciation->Appreciation);
    if (StatutTable != StatutTrouve) return {};
    texte = TableAppreciations->Texte.EnQString();
  }
  // The hidden field's font and the cell's width break the whole text into lines, as the
  // field would show it.
  const QRect R = ListeAppreciation->CellRect(ACol, ARow);
  MemoSaisie->resize(R.size());
  // Ten pixels cover a margin of 5 on each side, matching the 5-pixel offset at which
  // PeindreAppreciation draws. The floor of 1 keeps the line width positive in a very narrow cell.
  const qreal largeur = std::max(1, R.width() - 10);
  QStringList lignes;
  for (const QString& paragraphe : texte.split(QLatin1Char('\n'))) {
    QTextLayout mise(paragraphe, MemoSaisie->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mise.setTextOption(option);
    mise.beginLayout();
    for (QTextLine l = mise.createLine(); l.isValid(); l = mise.createLine()) {
      l.setLineWidth(largeur);
      lignes << paragraphe.mid(l.textStart(), l.textLength()).trimmed();
    }
    mise.endLayout();
    if (paragraphe.isEmpty()) lignes << QString();
  }
  return lignes;
}

// Chooses the background, then draws the lines from LignesCase in bands of fixed height. Grey for
// a closed period takes priority over the yellow of a selected cell, and the yellow appears only
// while an edit is in progress.
void TFicheAppreciationBulletin::PeindreAppreciation(int32_t ACol, int32_t ARow, QRect& R, TListVekDrawState Etat) {
  QPainter* p = ListeAppreciation->Canvas();
  if (p == nullptr) return;
  QColor fond = Qt::white;
  if (PeriodeCloturee(PeriodeLigneAppreciation(static_cast<uint32_t>(ARow))))
    fond = Gris;
  else if ((Etat & gdSelected) != 0 && EditionEnCours())
    fond = Qt::yellow;
  p->fillRect(R, fond);
  const QStringList lignes = LignesCase(ACol, ARow);
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(TaillePoliceGrille());
  p->save();
  // A long comment can have more lines than the cell can hold; the clip stops them at its border,
  // and the restore below removes it so that other cells are not cut.
  p->setClipRect(R);
  p->setFont(f);
  p->setPen(Qt::black);
  for (int i = 0; i < lignes.size(); ++i) {
    const QRect bande(R.left() + 5, R.top() + HauteurBandeAppreciation * i, R.width() - 5, HauteurBandeAppreciation);
    EcrireTexteAligne(*p, bande, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lignes[i]);
  }
  p->restore();
}

// Runs the whole entry of one comment: checks, reading the present text, entry through the
// assistant or in the cell, storing, then recalculating the grid. Continuer is false on every
// path, as the text is entered and stored here.
void TFicheAppreciationBulletin::EditerAppreciation(int32_t ACol, int32_t ARow, bool& Continuer) {
  Continuer = false;
  const uint32_t service = ServiceCourantSelection;
  if (EleveAffiche == 0 || service == 0 || ARow < ListeAppreciation->FixedRows()) return;
  if (!SaisieAppreciationCaseAutorisee(service)) return;
  // Changes a grid row into a period number counted from 1: with one header row, row 1 is period
  // 1.
  const uint32_t r = static_cast<uint32_t>(ARow - ListeAppreciation->FixedRows() + 1);
  if (PeriodeCloturee(PeriodeLigneAppreciation(r))) {
    QApplication::beep();
    AfficherMessage(true, Traduire("EcnAffBulletinClientPeriodeCloturee", QStringLiteral("Saisie impossible: la période est clôturée.")),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
    return;
  }
  const int32_t k = RubriqueColonne(ACol);
  // The message loop runs during the entry, and the screen may be destroyed meanwhile. The pointer
  // then becomes null, and it is tested after each entry before any member is touched.
  QPointer<TFicheAppreciationBulletin> garde(this);
  Courants();
  int32_t limite = 0;
  {
    // The length limit is read while the class's template is current; the guard then puts the
    // template table back.
    GardePosition gardeModele(EmpilerPositionBulletins, DepilerPositionBulletins);
    AllerModeleClasse(ClasseChoisie());
    limite = LongueurMaxAppreciationClient();
  }
  QString texte = AppreciationCase(service, r, static_cast<uint32_t>(k));
  bool valide = false;
  // The assistant has three kinds of outcome: AssistantSaisir goes on to entry in the cell,
  // starting from the text as it then stands, AssistantValide accepts the text directly, and any
  // other result stores nothing.
  if (AssistantSaisieActif) {
    const ResultatAssistant a = LancerAssistantAppreciation(k, texte, nullptr, ListeAppreciation, ComboEleve->currentText());
    if (garde.isNull()) return;
    if (a == AssistantSaisir)
      valide = SaisirTexteCellule(ListeAppreciation, ACol, ARow, static_cast<uint16_t>(limite), false, true, texte);
    else
      valide = a == AssistantValide;
  } else {
    valide = SaisirTexteCellule(ListeAppreciation, ACol, ARow, static_cast<uint16_t>(limite), false, true, texte);
  }
  if (garde.isNull()) return;
  // Other code may have moved the tables during the entry, so the class and the student are made
  // current again before anything is stored.
  Courants();
  if (valide) {
    GardePosition gardeModele(EmpilerPositionBulletins, DepilerPositionBulletins);
    AllerModeleClasse(ClasseChoisie());
    EnregistrerAppreciationCase(service, r, static_cast<uint32_t>(k), texte);
  }
  // Done after a cancelled entry as well: the service is made current again before the cases are
  // recalculated and the grid repainted.
  if (TableServices != nullptr) AllerAEnregistrement(TableServices, service);
  CalculerCasesAppreciation();
  ListeAppreciation->SetTopRow(ListeAppreciation->FixedRows());
  ListeAppreciation->InvaliderListe();
}

// ---- Layout ----

void TFicheAppreciationBulletin::PanelTitrePreResize() {
  // The button panel is borrowed from FicheBulletins and counts only while it sits in this screen;
  // otherwise the title has the full width.
  const int32_t boutons =
      FicheBulletins != nullptr && FicheBulletins->PanelBoutonsBulletin->parentWidget() == PanelAppreciationBulletin
          ? FicheBulletins->PanelBoutonsBulletin->width()
          : 0;
  const int32_t largeur = PanelTitre->width();
  // The width is cut into sixths: one for the class, two for the service, two for the student, and
  // the rest for the two arrows. At 1200 pixels without the button panel, w is 200, and the three
  // fields end at 200, 600 and 1000.
  const int32_t w = (largeur - boutons) / 6;
  const int32_t h = PanelTitre->height();
  constexpr int32_t H = 25;
  const int32_t y = std::max(0, (h - H) / 2);
  auto placer = [&](QLabel* Label, QComboBox* Combo, int32_t x, int32_t fin) {
    const int32_t l = Label->sizeHint().width();
    Label->setGeometry(x, y, l, H);
    Combo->setGeometry(x + l, y, std::max(0, fin - x - l), H);
  };
  placer(LabelClasse, ComboClasse, 5, w);
  placer(LabelService, ComboService, w + 10, 3 * w);
  placer(LabelEleve, ComboEleve, 3 * w + 10, 5 * w);
  // Long captions need more than 200 pixels after the student field. Without the button panel,
  // 1200 leaves 1200 - 1005 = 195 and gives short arrows, while 1260 leaves 1260 - 1055 = 205 and
  // gives the full words.
  const bool larges = largeur - (5 * w + 5) > 200;
  const int32_t b = larges ? 75 : 25;
  BtnPrecedent->setGeometry(5 * w + 10, y, b, H);
  BtnSuivant->setGeometry(5 * w + 10 + b, y, b, H);
  BtnPrecedent->SetCaption(larges ? Traduire("FicheAppreciationBulletinPrecedent", "< Précédent")
                                  : Traduire("FicheAppreciationBulletinPrecedentCourt", "<"));
  BtnSuivant->SetCaption(larges ? Traduire("FicheAppreciationBulletinSuivant", "Suivant >")
                                : Traduire("FicheAppreciationBulletinSuivantCourt", ">"));
}

// Places the title bar on top, the mark grids and the curve side by side below it, then the
// identity and the comments. Sizes are floored at 0 where a small window could make them negative.
void TFicheAppreciationBulletin::PanelAppreciationBulletinPreResize() {
  const int32_t largeur = PanelAppreciationBulletin->width();
  const int32_t H = PanelAppreciationBulletin->height() - 25;
  PanelTitre->setGeometry(0, 0, largeur, 25);
  const int32_t gauche = largeur / 5 * 3;
  // The division comes before the multiplication, so both parts are multiples of the same seventh:
  // a height of 705 gives 400 above and 300 below, with 5 pixels left over.
  const int32_t haut = H / 7 * 4;
  PanelListeNotes->setGeometry(0, 25, gauche, std::max(0, haut));
  PanelGraphe->setGeometry(gauche, 25, std::max(0, largeur - gauche), std::max(0, haut));
  TVekStringList* premiere = ListeNotes[0];
  // The identity panel is as wide as the three summary columns of the mark grids, so its edge
  // lines up with the start of the assignment columns above.
  const int32_t infos = premiere->LargeurColonneNommee(QStringLiteral("1")) + premiere->LargeurColonneNommee(QStringLiteral("2")) +
                        premiere->LargeurColonneNommee(QStringLiteral("3")) + premiere->x() + 8;
  PanelInfosEleve->setGeometry(0, 25 + haut, infos, std::max(0, H / 7 * 3));
  PanelAppreciation->setGeometry(infos, 25 + haut, std::max(0, largeur - infos), std::max(0, H / 7 * 3));
  if (FicheBulletins != nullptr && FicheBulletins->PanelBoutonsBulletin->parentWidget() == PanelAppreciationBulletin) {
    TVekPanel* b = FicheBulletins->PanelBoutonsBulletin;
    b->move(std::max(0, largeur - b->width() - 5), 0);
    b->raise();
  }
  // Called directly because Qt sends no resize when the title keeps its size, while the room left
  // may have changed with the button panel.
  PanelTitrePreResize();
}

// ---- Show, initialise, hide ----

void AfficherSaisieAppreciations(TVekPanel* Hote) {
  if (SaisieAppreciationsAffichee || Hote == nullptr) return;
  // A screen hidden earlier may still be waiting for its deferred release. If that release can be
  // cancelled, the old screen is deleted now, so that it cannot strike after the pointer has taken
  // the new one.
  if (FicheAppreciationBulletin != nullptr && AnnulerLiberationFiche(FicheAppreciationBulletin)) {
    delete FicheAppreciationBulletin;
    FicheAppreciationBulletin = nullptr;
  }
  SaisieAppreciationsAffichee = true;
  FicheAppreciationBulletin = new TFicheAppreciationBulletin;
  TFicheAppreciationBulletin* f = FicheAppreciationBulletin;
  AncrerDansHote(f->PanelAppreciationBulletin, Hote);
  FixerAlign(f->PanelAppreciationBulletin, alClient);
  if (FicheBulletins != nullptr) {
    // The button panel belongs to FicheBulletins and is only lent to this screen;
    // MasquerSaisieAppreciations gives it back.
    AncrerDansHote(FicheBulletins->PanelBoutonsBulletin, f->PanelAppreciationBulletin);
    FicheBulletins->PanelBoutonsBulletin->show();
  }
  f->PanelAppreciationBulletin->setGeometry(Hote->rect());
  f->PanelAppreciationBulletin->show();
  f->PanelAppreciationBulletin->raise();
  // Comes last, once the panel has its host and its size, because the initialisation lays out the
  // screen and runs the whole cascade.
  InitialiserSaisieAppreciations();
}

// Fills the class combo, restores the shared class selection and starts the cascade. The two model
// tables are created first, so the layout and paint code find them present, if empty.
void InitialiserSaisieAppreciations() {
  TFicheAppreciationBulletin* f = FicheAppreciationBulletin;
  if (f == nullptr) return;
  // Service calculations work on the current list, which from here on is this screen's own;
  // MasquerSaisieAppreciations sets it back to null.
  ListeServicesCourante = &f->ListeServices;
  CreerTablePointsProgression();
  CreerTableCasesAppreciation();
  ViderEnsemble(f->ElevesService);
  ViderEnsemble(f->LignesServices);
  // The visible extracted classes in the class table's order of visibility, extraction and name.
  CreerTableTri(TableTriClasses);
  f->ClassesCombo.clear();
  if (TableClasses != nullptr) {
    const uint32_t nombre = NombreClassesExtraites();
    // Record numbers are gathered first and used after the guard has closed, so the student counts
    // below cannot disturb the walk through the class table.
    std::vector<uint32_t> classes;
    {
      GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
      PremierEnregistrement(TableClasses, 3);
      while (StatutTable > 0 && classes.size() < nombre) {
        if (TableClasses->Visible != 0 && TableClasses->Extraite != 0 && TableClasses->Nom.Longueur != 0)
          classes.push_back(NumeroEnregistrement(TableClasses));
        EnregistrementSuivant(TableClasses, 3);
      }
    }
    for (uint32_t c : classes) {
      // Clears the whole record buffer, so that fields not assigned below do not keep values from
      // the previous row.
      std::memset(static_cast<void*>(TableTriClasses), 0, sizeof(TypeLigneTri));
      TableTriClasses->NumeroLigne = c;
      TableTriClasses->ValeurLigne = static_cast<int32_t>(NombreElevesDeLaClasse(c));
      AjouterEnregistrement(TableTriClasses);
    }
    PremierEnregistrement(TableTriClasses, 1);
    while (StatutTable > 0) {
      f->ClassesCombo.push_back(uint32_t{TableTriClasses->NumeroLigne});
      EnregistrementSuivant(TableTriClasses, 1);
    }
  }
  f->ComboClasse->clear();
  {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    for (uint32_t c : f->ClassesCombo) {
      AllerAEnregistrement(TableClasses, c);
      // A class that is not found still gets an empty item, which keeps the combo aligned with
      // ClassesCombo.
      f->ComboClasse->addItem(StatutTable == StatutTrouve ? TableClasses->Nom.EnQString() : QString());
    }
  }
  int selection = f->ClassesCombo.empty() ? -1 : 0;
  const TypeTableauIndices& choisies = DescripteursListesRessources[3].Selection;
  // The first class of the shared selection is chosen again if it is in the list; if not, the
  // first item stays selected.
  if (choisies.Nombre > 0) {
    const auto it = std::find(f->ClassesCombo.begin(), f->ClassesCombo.end(), choisies[1]);
    if (it != f->ClassesCombo.end()) selection = static_cast<int>(it - f->ClassesCombo.begin());
  }
  f->ComboClasse->setCurrentIndex(selection);
  f->PanelAppreciationBulletinPreResize();
  // Setting the index above emits no activated signal, so the cascade is started by hand.
  f->ComboClasseChange();
}

// Undoes the opening: gives back the borrowed button panel, empties the sets and tables, takes the
// main panel out of its host and hands the screen over for deferred release.
void MasquerSaisieAppreciations() {
  TFicheAppreciationBulletin* f = FicheAppreciationBulletin;
  if (!SaisieAppreciationsAffichee || f == nullptr) return;
  // Qt deletes child widgets with their parent, so the borrowed panel must leave before the screen
  // is freed. Changing a widget's parent also hides it, hence the show further down.
  if (FicheBulletins != nullptr && FicheBulletins->PanelBoutonsBulletin->parentWidget() != FicheBulletins) {
    FicheBulletins->PanelBoutonsBulletin->hide();
    FicheBulletins->PanelBoutonsBulletin->setParent(FicheBulletins);
  }
  f->PanelAppreciationBulletin->hide();
  ViderEnsemble(f->ElevesService);
  ViderEnsemble(f->LignesServices);
  DetruireTablePointsProgression();
  DetruireTableCasesAppreciation();
  {
    // As in the destructor, this screen's list has to be current while it is emptied, and it is
    // done before the global pointer to it is cleared.
    GardeListeServices garde(&f->ListeServices);
    ViderListeServices();
  }
  ListeServicesCourante = nullptr;
  // The main panel was moved into the host when shown. Back under the form, it leaves the host and
  // is destroyed together with the form.
  f->PanelAppreciationBulletin->setParent(f);
  if (FicheBulletins != nullptr) FicheBulletins->PanelBoutonsBulletin->show();
  f->PanelAppreciationBulletin->show();
  SaisieAppreciationsAffichee = false;
  // The form is not deleted here, as one of its own events may still be running.
  // AfficherSaisieAppreciations deals with a release that is still pending.
  LibererFicheDifferee(FicheAppreciationBulletin, &FicheAppreciationBulletin);
}
