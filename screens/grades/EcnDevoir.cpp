/*
 * Runs the modal dialog that creates, shows or edits one assignment, with its date, coefficient,
 * lock and optional flags and a grading period per class concerned. The constructor builds the
 * controls and settles the service and the right to change. FormShow then loads the record,
 * RafraichirDetailDevoir fills Paires with service and period couples, and AjusterEtatsDevoir
 * enables what may still be edited. Edits stay in the controls, Paires and CoefficientDevoirSaisi
 * until BtnCreerValiderClick hands them over for storage. The tables have one current record each
 * and share StatutTable, so the status is read right after each move and guards put positions
 * back.
 */
#include "EcnDevoir.h"

#include "AjustementTexte.h"

#include "EcnAffNote.h"
#include "EcnInactivite.h"
#include "EcnLstService.h"
#include "EcnSelection.h"
#include "Interaction.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalJourFerie.h"
#include "KalMatiere.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationDevoirService.h"
#include "KalSaisie.h"
#include "KalService.h"
#include "KalSousMatiere.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"
#include "Writetxt.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Carries the question (class and date) and the answer through the untyped pointer of the grade
// walk.
struct DonneesNoteDansClasse {
  uint32_t Classe;
  TypeDate Date;
  bool Trouve = false;
};

// Grade walk callback: goes from the current grade to its student and tests whether he belongs to
// the class on the assignment's date. Each call overwrites Trouve, so the answer relies on the
// walk ending at the first true. The guard puts the students table back after each grade.
bool NoteDansClasse(void* Donnees) {
  auto& d = *static_cast<DonneesNoteDansClasse*>(Donnees);
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, TableNotesDEleve->Eleve);
  d.Trouve = StatutTable == StatutTrouve && EleveDansClasseALaDate(d.Classe, d.Date);
  return d.Trouve;
}

// Service walk callback: keeps the record number, not the record, since the table moves on to the
// next part. It answers false for each part, where NoteDansClasse answers true once it has found
// what it wants.
bool AjouterPartie(void* Donnees) {
  static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableServices));
  return false;
}

// Shows a warning with a single OK button. The text must be UTF-8 and is shown as given, without
// going through Traduire.
void AlerteFigee(const char* Message) {
  AfficherMessage(true, QString::fromUtf8(Message), QString(), GenreAlerte, Boutons({BoutonOK}), 0);
}

}  // namespace

// Tells whether at least one student of the service's class has a grade for this assignment,
// membership being judged on the assignment's date. An unknown service, a service without a class
// or an unknown assignment gives false. Both tables return to their former records on exit.
bool DevoirNoteDansClasse(uint32_t Service, uint32_t Devoir) {
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  GardePosition gardeDevoirs(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  AllerAEnregistrement(TableServices, Service);
  // The class is kept now because the next move overwrites StatutTable; 0 stands for a service not
  // found as well as for one without a class.
  const uint32_t classe = StatutTable == StatutTrouve ? TableServices->Classe : 0;
  AllerAEnregistrement(TableDevoirs, Devoir);
  DonneesNoteDansClasse d{classe, StatutTable == StatutTrouve ? TableDevoirs->Date : 0};
  if (classe != 0 && StatutTable == StatutTrouve) ParcourirNotesDuDevoir(NoteDansClasse, &d);
  return d.Trouve;
}

namespace {

// A panel that shows one text, left or right aligned, lowered like an entry field.
TVekPanel* PanneauTexte(QWidget* Parent, const char* Nom, const QRect& Geometrie, TAlignment Alignement,
                        TCouleur Couleur = clBtnFace) {
  // The Qt parent owns the panel and deletes it, so callers keep plain pointers. The geometry is
  // relative to that parent, not to the dialog.
  auto* p = new TVekPanel(Parent);
  p->setObjectName(QString::fromLatin1(Nom));
  p->SetBevelOuter(bvLowered);
  p->SetAlignment(Alignement);
  p->SetColor(Couleur);
  p->setGeometry(Geometrie);
  return p;
}

// A container without a bevel of its own. Disabling it also disables the controls inside, which
// AjusterEtatsDevoir uses to block a whole group at once.
TVekPanel* PanneauCadre(QWidget* Parent, const char* Nom, const QRect& Geometrie) {
  auto* p = new TVekPanel(Parent);
  p->setObjectName(QString::fromLatin1(Nom));
  p->SetBevelOuter(bvNone);
  p->setGeometry(Geometrie);
  return p;
}

QLabel* Etiquette(QWidget* Parent, const char* Nom, const QString& Texte, const QRect& Geometrie) {
  auto* l = new QLabel(Texte, Parent);
  l->setObjectName(QString::fromLatin1(Nom));
  l->setGeometry(Geometrie);
  return l;
}

// A record's field read without moving the table's current record.
template <class T, class F>
QString LireNom(T* Table, uint32_t Numero, F Nom) {
  // Null table, number 0 and record not found all give an empty string, so calls can be chained
  // without a test in between.
  if (Table == nullptr || Numero == 0) return {};
  const uint32_t avant = NumeroEnregistrement(Table);
  AllerAEnregistrement(Table, Numero);
  QString r = StatutTable == StatutTrouve ? Nom(*Table) : QString();
  // With no former record to return to, the table stays on the one just read. Going back is a move
  // too, so StatutTable no longer tells the caller whether the name was found.
  if (avant != 0) AllerAEnregistrement(Table, avant);
  return r;
}

constexpr int HauteurLigneDetail = 19;
// The comment panel and field at the bottom, hidden at show.
constexpr int HautCommentaire = 340, HauteurPanelCommentaire = 17, HauteurEditCommentaire = 40;

}  // namespace

// The dialog last opened by Afficher. Its address is also given to LibererFicheDifferee, so the
// variable must outlive the dialog.
TFicheDevoir* FicheDevoirAffichee = nullptr;

// Builds the controls, then works out Devoir, Service and Modifiable from the current selection.
// The values themselves are loaded by FormShow, which must run before the dialog is executed.
TFicheDevoir::TFicheDevoir(bool Creation_, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      Creation(Creation_) {
  setObjectName(QStringLiteral("FicheDevoir"));
  setFont(PolicePixels(QStringLiteral("Arial"), 13));
  setFixedSize(287, 402);
  QFont gras = font();
  gras.setBold(true);

  LabelService = Etiquette(this, "LabelService", Traduire("EcnDevoirPourLeService", "Pour le service :"), QRect(8, 6, 271, 16));
  LabelService->setFont(gras);
  LabelMatiereService = Etiquette(this, "LabelMatiereService", Traduire("EcnDevoirMatiereService", "Matière : "),
                                  QRect(16, 26, 70, 20));
  PanelCouleurMatiereService = PanneauTexte(this, "PanelCouleurMatiereService", QRect(88, 29, 14, 14), taCenter);
  PanelMatiereService = PanneauTexte(this, "PanelMatiereService", QRect(106, 26, 173, 20), taLeftJustify);
  PanelMatiereService->setFont(gras);
  LabelRessource = Etiquette(this, "LabelRessource", QString(), QRect(16, 50, 130, 20));
  PanelNomRessource = PanneauTexte(this, "PanelNomRessource", QRect(148, 50, 131, 20), taLeftJustify);
  PanelNomRessource->setFont(gras);

  PanelInfos = PanneauCadre(this, "PanelInfos", QRect(4, 76, 279, 196));
  PanelInfos->SetBevelOuter(bvRaised);
  PanelInfoSousService = PanneauCadre(PanelInfos, "PanelInfoSousService", QRect(2, 2, 275, 48));
  LabelMatiereDevoir = Etiquette(PanelInfoSousService, "LabelMatiereDevoir", QString(), QRect(6, 3, 86, 20));
  PanelCouleurMatiereDevoir = PanneauTexte(PanelInfoSousService, "PanelCouleurMatiereDevoir", QRect(94, 6, 14, 14), taCenter);
  PanelMatiereDevoir = PanneauTexte(PanelInfoSousService, "PanelMatiereDevoir", QRect(112, 3, 159, 20), taLeftJustify);
  PanelMatiereDevoir->setFont(gras);
  LabelProfesseur = Etiquette(PanelInfoSousService, "LabelProfesseur", Traduire("EcnDevoirProfesseur", "Professeur :"),
                              QRect(6, 26, 86, 20));
  PanelNomProfesseur = PanneauTexte(PanelInfoSousService, "PanelNomProfesseur", QRect(94, 26, 177, 20), taLeftJustify);

  PanelInfosDevoir = PanneauCadre(PanelInfos, "PanelInfosDevoir", QRect(2, 50, 275, 30));
  Etiquette(PanelInfosDevoir, "LabelCoeffDevoir", Traduire("EcnDevoirCoefficient", "Coefficient :"), QRect(6, 5, 80, 20));
  PanelCoeffDevoir = PanneauTexte(PanelInfosDevoir, "PanelCoeffDevoir", QRect(88, 4, 50, 21), taRightJustify, clWhite);
  // Holds the place until FormShow writes the real coefficient; the caption is display text and is
  // not read back.
  PanelCoeffDevoir->SetCaption(QStringLiteral("1,00"));
  // The panel is no entry field: its clicks and its focus reach the dialog through eventFilter,
  // which opens the coefficient entry.
  PanelCoeffDevoir->installEventFilter(this);
  Etiquette(PanelInfosDevoir, "LabelDateDevoir", Traduire("EcnDevoirDate", "Date :"), QRect(146, 5, 38, 20));
  SaisieDateDevoir = new QDateEdit(PanelInfosDevoir);
  SaisieDateDevoir->setObjectName(QStringLiteral("SaisieDateDevoir"));
  SaisieDateDevoir->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  SaisieDateDevoir->setCalendarPopup(true);
  SaisieDateDevoir->setGeometry(184, 3, 89, 23);
  // Tab reaches the coefficient after the date, and opens its entry there.
  PanelCoeffDevoir->setFocusPolicy(Qt::TabFocus);
  setTabOrder(SaisieDateDevoir, PanelCoeffDevoir);

  PanelInfosServices = PanneauCadre(PanelInfos, "PanelInfosServices", QRect(2, 80, 275, 114));
  Etiquette(PanelInfosServices, "LabelPeriodes", Traduire("EcnDevoirPeriodes", "Périodes :"), QRect(6, 0, 120, 18));
  ListeDetailDevoir = new TVekStringList(PanelInfosServices);
  ListeDetailDevoir->setObjectName(QStringLiteral("ListeDetailDevoir"));
  ListeDetailDevoir->SetFixedCols(0);
  // The title takes row 0, so grid row r shows Paires[r - 1]; the drawing and entry code subtract
  // FixedRows for this reason.
  ListeDetailDevoir->SetFixedRows(1);
  ListeDetailDevoir->SetDefaultRowHeight(HauteurLigneDetail);
  ListeDetailDevoir->SetScrollBars(ssVertical);
  ListeDetailDevoir->SetVekOptions(AvecModification);
  ListeDetailDevoir->setGeometry(6, 18, 267, 94);

  CBDevoirVerrouille = new QCheckBox(Traduire("EcnDevoirVerrouille", "Devoir verrouillé"), this);
  CBDevoirVerrouille->setObjectName(QStringLiteral("CBDevoirVerrouille"));
  CBDevoirVerrouille->setGeometry(10, 278, 130, 20);
  CBDevoirFacultatif = new QCheckBox(Traduire("EcnDevoirFacultatif", "Devoir facultatif"), this);
  CBDevoirFacultatif->setObjectName(QStringLiteral("CBDevoirFacultatif"));
  CBDevoirFacultatif->setGeometry(148, 278, 130, 20);

  BtnCreerValider = new QPushButton(this);
  BtnCreerValider->setObjectName(QStringLiteral("BtnCreerValider"));
  BtnCreerValider->setGeometry(8, 304, 85, 28);
  BtnAnnulerFermer = new QPushButton(Traduire("EcnDevoirAnnuler", "Annuler"), this);
  BtnAnnulerFermer->setObjectName(QStringLiteral("BtnAnnulerFermer"));
  BtnAnnulerFermer->setGeometry(101, 304, 85, 28);
  BtnSupprimer = new QPushButton(Traduire("EcnDevoirSupprimer", "Supprimer"), this);
  BtnSupprimer->setObjectName(QStringLiteral("BtnSupprimer"));
  BtnSupprimer->setGeometry(194, 304, 85, 28);
  // Qt makes the push buttons of a dialog auto-default, so Enter could press whichever has the
  // focus. This is turned off before the validation button is marked.
  for (QPushButton* b : {BtnCreerValider, BtnAnnulerFermer, BtnSupprimer}) b->setAutoDefault(false);
  MarquerBoutonValidation(BtnCreerValider);

  PanelCommentaire = Etiquette(this, "PanelCommentaire", Traduire("EcnDevoirCommentaire", "Commentaire :"),
                               QRect(8, HautCommentaire, 271, HauteurPanelCommentaire));
  EditCommentaire = new QLineEdit(this);
  EditCommentaire->setObjectName(QStringLiteral("EditCommentaire"));
  EditCommentaire->setGeometry(8, HautCommentaire + HauteurPanelCommentaire, 271, HauteurEditCommentaire);
  RefuserCaracteresHorsAnsi(EditCommentaire, Traduire("EcnDevoirChampCommentaire", "Commentaire"));

  connect(CBDevoirVerrouille, &QCheckBox::clicked, this, [this] { CBDevoirClick(CBDevoirVerrouille); });
  connect(CBDevoirFacultatif, &QCheckBox::clicked, this, [this] { CBDevoirClick(CBDevoirFacultatif); });
  // The dialog closes only on a true result, so a refused or failed save leaves it open with the
  // user's entries intact.
  connect(BtnCreerValider, &QPushButton::clicked, this, [this] {
    if (BtnCreerValiderClick()) accept();
  });
  connect(BtnAnnulerFermer, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnSupprimer, &QPushButton::clicked, this, [this] {
    BtnSupprimerClick();
    accept();
  });
  // Qt emits finished for accept and reject alike, so FormClose runs whether the dialog was
  // validated or cancelled.
  connect(this, &QDialog::finished, this, [this] { FormClose(); });

  // The assignment to open is the current record of TableDevoirs, so the caller must have placed
  // the table on it beforehand.
  if (!Creation && TableDevoirs != nullptr) Devoir = NumeroEnregistrement(TableDevoirs);
  Service = ServiceCourantSelection;
  {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, Service);
    // A service with both a class and a group is one class's part of a group. AllerServiceDuGroupe
    // moves the table to the group's service, whose number is then taken; if it fails, the part
    // itself is kept. As the last operand, the move is made only for such a part.
    if (StatutTable == StatutTrouve && TableServices->Classe != 0 && TableServices->Groupe != 0 && AllerServiceDuGroupe())
      Service = NumeroEnregistrement(TableServices);
    // The right to change an assignment comes from its own service, not from the row it was opened from.
    uint32_t proprietaire = Service;
    if (Devoir != 0) {
      AllerAEnregistrement(TableDevoirs, Devoir);
      if (StatutTable == StatutTrouve) proprietaire = TableDevoirs->Service;
    }
    // Current teacher numbers 0 and 1 may change any assignment; for the others the owning service
    // must be theirs. This has to be settled before DefinirColonnes, which uses it to open or
    // close the period column.
    Modifiable = ProfesseurCourant <= 1 || ServiceDuProfesseur(proprietaire, ProfesseurCourant);
  }
  // Both ends are allowed, which makes 366 selectable days. FormShow applies the same two bounds
  // to the stored date.
  SaisieDateDevoir->setDateRange(JoursVersDate(DebutAnneeScolaire), JoursVersDate(DebutAnneeScolaire + 365));
  DefinirColonnes();
}

// Column 1 shows the class and column 2 its period, the latter editable when the user has the
// right. The drawing functions read Paires at paint time, so a changed pair needs a repaint, not a
// new set of columns.
void TFicheDevoir::DefinirColonnes() {
  TVekStringList* l = ListeDetailDevoir;
  l->ViderColonnes();
  auto titre = [](const QString& Texte_) {
    // The text is captured by value because the list keeps this function and calls it long after
    // DefinirColonnes has returned.
    return [Texte_](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
      QPainter* p = L->Canvas();
      if (p == nullptr) return;
      QFont f = L->font();
      f.setBold(true);
      p->setFont(f);
      p->setBrush(CouleurQt(L->FixedColor()));
      p->setPen(CouleurQt(clBlack));
      EcrireTexteCentre(*p, R, Texte_, L->isEnabled());
    };
  };
  // Both cells of a row whose period is closed are written in silver.
  auto donnee = [this](bool Periode) {
    return [this, Periode](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
      QPainter* p = L->Canvas();
      const int32_t i = ARow - L->FixedRows();
      // The list can ask for a row that has no pair: FormClose empties Paires without changing the
      // row count.
      if (p == nullptr || i < 0 || static_cast<size_t>(i) >= Paires.size()) return;
      const PaireServicePeriode& paire = Paires[static_cast<size_t>(i)];
      const bool choisie = (Etat & gdSelected) != 0;
      p->fillRect(R, choisie ? CouleurQt(clHighlight) : CouleurQt(clWindow));
      // Period 0 means none chosen and is not looked up.
      const bool cloturee = paire.Periode != 0 && PeriodeCloturee(paire.Periode);
      // Closed wins over selected: a selected row of a closed period keeps its silver text on the
      // highlight background.
      p->setPen(cloturee ? CouleurQt(clSilver) : choisie ? CouleurQt(clHighlightText) : CouleurQt(clBlack));
      p->setFont(L->font());
      QString texte;
      if (Periode) {
        texte = LireNom(TablePeriodes, paire.Periode, [](const TypePeriode& e) { return e.Nom.EnQString(); });
      } else {
        // LireNom returns text only, so the class number travels as a string: class 12 becomes
        // "12", then 12 again. A missing service gives an empty string, hence 0, and the next call
        // then returns an empty name.
        const uint32_t classe =
            LireNom(TableServices, paire.Service, [](const TypeService& e) { return QString::number(e.Classe); }).toUInt();
        texte = LireNom(TableClasses, classe, [](const TypeClasse& e) { return e.Nom.EnQString(); });
      }
      EcrireTexteAligne(*p, R.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, texte);
    };
  };
  l->AjouterColonne(QStringLiteral("1"), 170, titre(Traduire("EcnDevoirEleve", "Elèves de ")), {}, donnee(false), {},
                    QString());
  l->AjouterColonne(QStringLiteral("2"), 80, titre(Traduire("EcnDevoirPeriode", "Période")), {}, donnee(true),
                    [this](TVekStringList*, int32_t, int32_t ARow, int32_t&, bool& Continuer) {
                      // The walk stops after this cell.
                      Continuer = false;
                      SaisirPeriodeDevoir(ARow);
                    },
                    QString());
  l->RendreColonneNommeeModifiable(QStringLiteral("1"), false);
  l->RendreColonneNommeeModifiable(QStringLiteral("2"), Modifiable);
}

// An existing assignment is shown with the service stored in it, which may differ from the one
// selected when the dialog opened. Service is the fallback during a creation, or when the record
// is missing or holds 0.
uint32_t TFicheDevoir::ServiceAffiche() const {
  if (Devoir != 0) {
    const uint32_t s =
        LireNom(TableDevoirs, Devoir, [](const TypeDevoir& d) { return QString::number(d.Service); }).toUInt();
    if (s != 0) return s;
  }
  return Service;
}

// Fills the heading and the subject lines from the service shown. A missing service leaves the
// names empty rather than stopping the display.
void TFicheDevoir::AfficherService() {
  bool trouve;
  TypeService service;
  uint32_t matiere;
  {
    // The record is copied because the guard moves the table back at the end of this block.
    // MatiereDuService takes no argument, so it has to be called while the service is still the
    // current record.
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, ServiceAffiche());
    trouve = StatutTable == StatutTrouve;
    service = trouve ? *TableServices : TypeService{};
    matiere = trouve ? MatiereDuService() : 0;
  }

  uint32_t couleur = 0;
  QString libelle;
  if (TableMatieres != nullptr && matiere != 0) {
    GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
    AllerAEnregistrement(TableMatieres, matiere);
    if (StatutTable == StatutTrouve) {
      libelle = TableMatieres->Libelle.EnQString();
      // Also works on the current record, so it must be read before the guard restores the
      // subjects table.
      couleur = CouleurMatiere();
    }
  }
  PanelMatiereService->SetCaption(libelle);
  PanelCouleurMatiereService->SetColor(couleur);
  PanelCouleurMatiereDevoir->SetColor(couleur);
  // When EstService is 0, the record's Matiere is a number in TableSousMatieres, not in
  // TableMatieres. The lines at the top keep the subject found by MatiereDuService, and the lower
  // one shows the sub-subject.
  if (trouve && service.EstService == 0) {
    const QString sousMatiere =
        LireNom(TableSousMatieres, service.Matiere, [](const TypeSousMatiere& m) { return m.Libelle.EnQString(); });
    // Two spaces are added and the whole is cut to 22 characters: a 10-letter label gives 12
    // characters, a 25-letter one keeps its first 22.
    PanelMatiereDevoir->SetCaption((sousMatiere + QStringLiteral("  ")).left(22));
    LabelMatiereDevoir->setText(Traduire("EcnDevoirSousMatiere", "Sous-matière") + QStringLiteral(" :"));
  } else {
    PanelMatiereDevoir->SetCaption(libelle);
    LabelMatiereDevoir->setText(Traduire("EcnDevoirMatiere", "Matière") + QStringLiteral(" :"));
  }

  // The teacher line is for the head of establishment only.
  const bool chef = ProfesseurCourant == 0;
  LabelProfesseur->setVisible(chef);
  PanelNomProfesseur->setVisible(chef);
  if (chef) {
    QString nom;
    if (trouve && service.Professeur != 0 && TableProfesseurs != nullptr) {
      GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
      LibelleProfesseurParId(service.Professeur, false, true, nom);
    }
    PanelNomProfesseur->SetCaption(nom);
  }

  // The group is tested first, so a service that has both a group and a class is announced by its
  // group.
  if (trouve && service.Groupe != 0) {
    LabelRessource->setText(Traduire("EcnDevoirElevesDuGroupe", "Elèves du groupe :"));
    PanelNomRessource->SetCaption(
        LireNom(TableGroupes, service.Groupe, [](const TypeGroupe& g) { return g.Nom.EnQString(); }));
  } else {
    LabelRessource->setText(Traduire("EcnDevoirElevesDeLaClasse", "Elèves de la classe :"));
    PanelNomRessource->SetCaption(
        trouve ? LireNom(TableClasses, service.Classe, [](const TypeClasse& c) { return c.Nom.EnQString(); })
               : QString());
  }
}

// Loads the assignment, or the defaults of a new one, into the controls. The order matters at the
// end: RafraichirDetailDevoir must fill Paires before AjusterEtatsDevoir looks in it for closed
// periods.
void TFicheDevoir::FormShow() {
  // No comment is stored: the panel and its field stay hidden and the dialog loses their height.
  PanelCommentaire->hide();
  EditCommentaire->hide();
  // The height becomes 402 - (17 + 40 + 5) = 340, just below the buttons, which end at 332. The
  // size is set before the centring, which uses it.
  setFixedSize(287, 402 - (HauteurPanelCommentaire + HauteurEditCommentaire + 5));
  if (const QScreen* ecran = QGuiApplication::primaryScreen())
    move(ecran->availableGeometry().center() - QPoint(width() / 2, height() / 2));

  QString mode;
  // Starts zeroed, so a record that is not found shows cleared flags, and its date of 0 is
  // replaced by the range check further down.
  TypeDevoir d{};
  if (Devoir != 0) {
    AllerAEnregistrement(TableDevoirs, Devoir);
    if (StatutTable == StatutTrouve) d = *TableDevoirs;
  }
  // The right is tested before the creation flag, so without it the dialog opens for viewing in
  // either case.
  if (!Modifiable) {
    mode = Traduire("EcnDevoirVisualisation", "Visualisation");
    BtnCreerValider->setText(Traduire("EcnDevoirValider", "Valider"));
    BtnSupprimer->hide();
  } else if (Creation) {
    mode = Traduire("EcnDevoirCreation", "Création");
    BtnCreerValider->setText(Traduire("EcnDevoirCreer", "Créer"));
    BtnSupprimer->hide();
    // Going through a whole number drops the time of day: 45000.75 becomes 45000.
    d.Date = static_cast<TypeDate>(static_cast<int64_t>(Maintenant()));
    d.Coefficient = CoefficientUn;
    d.Verrouille = 0;
    d.Optionnel = 0;
  } else {
    mode = Traduire("EcnDevoirModification", "Modification");
    BtnCreerValider->setText(Traduire("EcnDevoirValider", "Valider"));
    BtnSupprimer->show();
  }
  setWindowTitle(mode + QLatin1Char(' ') + Traduire("EcnDevoirDUnDevoir", "d'un devoir"));
  // The lock is offered only for an existing assignment; a new one starts unlocked.
  CBDevoirVerrouille->setVisible(!Creation);
  // setChecked does not emit clicked, so CBDevoirClick does not run here; the states are set by
  // AjusterEtatsDevoir at the end.
  CBDevoirVerrouille->setChecked(d.Verrouille != 0);
  CBDevoirFacultatif->setChecked(d.Optionnel != 0);
  CBDevoirVerrouille->setEnabled(Modifiable);
  CBDevoirFacultatif->setEnabled(Modifiable);
  AfficherService();
  // A date outside the school year falls back to its first day. With a year starting at 45000, the
  // dates 45000 to 45365 are kept and 45366 becomes 45000.
  if (d.Date < DebutAnneeScolaire || d.Date > DebutAnneeScolaire + 365) d.Date = DebutAnneeScolaire;
  SaisieDateDevoir->setDate(JoursVersDate(std::floor(d.Date)));
  SaisieDateDevoir->setEnabled(Modifiable);
  // This number is what gets saved; the panel shows merely its text form.
  CoefficientDevoirSaisi = d.Coefficient;
  QString coefficient;
  ValeurEnTexte(CoefficientDevoirSaisi, false, coefficient);
  PanelCoeffDevoir->SetCaption(coefficient);
  RafraichirDetailDevoir();
  AjusterEtatsDevoir();
}

// Runs after a cancel as well, so the grades grid is refreshed even when nothing was stored.
void TFicheDevoir::FormClose() {
  Paires.clear();
  RafraichirGrilleNotes();
}

// Rebuilds Paires and sets the list to one row per pair, in the same order, so that a row number
// leads straight to its pair. Choices not yet saved are lost, since the periods are read again
// from the tables or from the defaults.
void TFicheDevoir::RafraichirDetailDevoir() {
  Paires.clear();
  {
    GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
    // The assignment's own service takes precedence over the selected one.
    uint32_t service = Service;
    if (Devoir != 0) {
      AllerAEnregistrement(TableDevoirs, Devoir);
      if (StatutTable == StatutTrouve) service = TableDevoirs->Service;
    }
    // The numbers are gathered before the loop below because that loop moves the services table
    // the walk depends on.
    std::vector<uint32_t> services;
    AllerAEnregistrement(TableServices, service);
    // A group's service has no class of its own and is replaced by its parts: a group drawn from
    // two classes gives two rows. Any other service gives one row, itself.
    if (StatutTable == StatutTrouve && TableServices->Groupe != 0 && TableServices->Classe == 0)
      ParcourirPartiesDeClasse(AjouterPartie, &services);
    else
      services.push_back(service);
    for (uint32_t s : services) {
      uint32_t periode = 0;
      AllerAEnregistrement(TableServices, s);
      if (Creation) {
        GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
        AllerAEnregistrement(TableClasses, TableServices->Classe);
        // A new assignment proposes the current period for the class's grading type. A negative
        // answer is brought to 0, which means no period.
        if (StatutTable == StatutTrouve) periode = static_cast<uint32_t>(std::max(0, PeriodeCouranteDuType(TableClasses->TypeNotation)));
      } else {
        GardePosition garde(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
        // The buffer is cleared and only Devoir is filled in, so the search on key 2 leads to this
        // assignment's relations. The walk goes on until Devoir changes or the status is no longer
        // positive.
        ViderRelationDevoirService(*TableRelationsDevoirService);
        TableRelationsDevoirService->Devoir = Devoir;
        ChercherCle(TableRelationsDevoirService, 2);
        while (StatutTable > 0 && TableRelationsDevoirService->Devoir == Devoir) {
          if (TableRelationsDevoirService->Service == s) {
            periode = TableRelationsDevoirService->Periode;
            break;
          }
          EnregistrementSuivant(TableRelationsDevoirService, 2);
        }
      }
      // The pair is added even when no period was found, so the class still has a row where one
      // can be chosen.
      Paires.push_back({s, periode});
    }
  }
  ListeDetailDevoir->FixerNombreLignes(static_cast<int32_t>(Paires.size()), 0);
}

// A period is frozen for an existing assignment when it is closed and a student of that class has
// a grade. The grade test comes last because it walks the assignment's grades, which the cheaper
// tests often spare.
bool TFicheDevoir::PeriodeFigeePourDevoir(uint32_t Service_, uint32_t Periode) const {
  return !Creation && Periode != 0 && PeriodeCloturee(Periode) && DevoirNoteDansClasse(Service_, Devoir);
}

// One frozen class is enough to freeze what the classes share, such as the date and the
// coefficient.
bool TFicheDevoir::DevoirFigeParCloture() const {
  for (const PaireServicePeriode& p : Paires)
    if (PeriodeFigeePourDevoir(p.Service, p.Periode)) return true;
  return false;
}

// Sets two levels of freedom. The lock or a missing right blocks everything but the lock box; a
// frozen period blocks the shared values and the deletion too. To be called again after any change
// to Paires or to the lock.
void TFicheDevoir::AjusterEtatsDevoir() {
  const bool fige = DevoirFigeParCloture();
  const bool libre = Modifiable && !CBDevoirVerrouille->isChecked();
  const bool libre2 = libre && !fige;
  PanelInfosDevoir->setEnabled(libre2);
  CBDevoirFacultatif->setEnabled(libre2);
  BtnSupprimer->setEnabled(libre2);
  // Stays open despite a frozen period: in a group where class A is closed and graded and class B
  // is not, B's period may still change, while ChangerPeriodeDevoir refuses A's.
  PanelInfosServices->setEnabled(libre);
  // Does not depend on the lock itself, otherwise a locked assignment could not be unlocked.
  CBDevoirVerrouille->setEnabled(Modifiable && !fige);
  // Stays enabled on a locked assignment, because setting or removing the lock has to be saved as
  // well.
  BtnCreerValider->setEnabled(Modifiable);
  ListeDetailDevoir->InvaliderListe();
}

// Qt has already toggled the box when clicked arrives, so isChecked gives the new state: red text
// when checked, black otherwise.
void TFicheDevoir::CBDevoirClick(QCheckBox* Case) {
  if (!Modifiable || DevoirFigeParCloture()) return;
  QPalette p = Case->palette();
  p.setColor(QPalette::WindowText, Case->isChecked() ? Qt::red : Qt::black);
  Case->setPalette(p);
  AjusterEtatsDevoir();
}

// Changes the period of one row in Paires only; the tables are written on validation, so a cancel
// drops the change. Returns false, leaving the pair as it was, for an unknown row or a refused
// period.
bool TFicheDevoir::ChangerPeriodeDevoir(size_t Ligne, uint32_t Periode) {
  if (Ligne >= Paires.size()) return false;
  // The period being left is tested before the one being entered, since a grade must not be taken
  // out of a closed period either.
  if (PeriodeFigeePourDevoir(Paires[Ligne].Service, Paires[Ligne].Periode)) {
    AlerteFigee("Vous ne pouvez pas modifier cette période car elle est cloturée et le devoir est noté.");
    return false;
  }
  // Nothing is moved into a closed period, graded or not.
  if (PeriodeCloturee(Periode)) {
    AlerteFigee("Vous ne pouvez pas affecter cette période car elle est cloturée et le devoir est noté.");
    return false;
  }
  Paires[Ligne].Periode = Periode;
  AjusterEtatsDevoir();
  return true;
}

// Saves the entries and returns true when the dialog may close. A user without the right gets true
// with nothing written.
bool TFicheDevoir::BtnCreerValiderClick() {
  if (!Modifiable) return true;
  // No assignment is created in a closed period.
  if (Creation)
    for (const PaireServicePeriode& p : Paires)
      if (p.Periode != 0 && PeriodeCloturee(p.Periode)) {
        AlerteFigee("Vous ne pouvez pas affecter cette période car elle est cloturée et le devoir est noté.");
        return false;
      }
  // The lock and the coefficient are taken as they stand now, and the date is reduced to a whole
  // day as in FormShow.
  const ValeursDevoir valeurs{static_cast<TypeDate>(static_cast<int64_t>(DateVersJours(SaisieDateDevoir->date()))),
                              CoefficientDevoirSaisi, static_cast<uint8_t>(CBDevoirVerrouille->isChecked() ? 1 : 0),
                              static_cast<uint8_t>(CBDevoirFacultatif->isChecked() ? 1 : 0)};
  if (Creation) {
    if (!CreerDevoir(Service, valeurs, Paires)) {
      AfficherMessage(true, Traduire("EcnDevoirEchecCreation", "Le devoir n'a pas pu être créé."), QString(), GenreAlerte,
                      Boutons({BoutonOK}), 0);
      return false;
    }
    // Relies on CreerDevoir leaving TableDevoirs on the record it has just added.
    Devoir = NumeroEnregistrement(TableDevoirs);
  } else {
    // The table may have moved while the dialog was open, so it is placed on the assignment again.
    // If the record is no longer there, nothing is written and the dialog stays open.
    AllerAEnregistrement(TableDevoirs, Devoir);
    if (StatutTable != StatutTrouve) return false;
    if (ModifierDevoir(Devoir, valeurs, Paires)) return true;
    AfficherMessage(true, Traduire("EcnDevoirEchecModification", "Le devoir n'a pas pu être modifié."), QString(),
                    GenreAlerte, Boutons({BoutonOK}), 0);
    return false;
  }
  return true;
}

void TFicheDevoir::BtnSupprimerClick() {
  if (!Modifiable || Devoir == 0) return;
  // Any answer other than yes, a closed message box included, leaves the assignment in place.
  if (AfficherMessage(true, Traduire("EcnDevoirVoulezVousSupprimer", "Voulez-vous supprimer ce devoir ?"), QString(),
                      GenreConfirmation, Boutons({BoutonOui, BoutonAnnuler}), 0) != mrYes)
    return;
  SupprimerDevoir(Devoir);
}

// Takes a grid row, title included: row 1 is Paires[0]. The frozen case is refused before the list
// of periods opens, and ChangerPeriodeDevoir checks again together with the period picked.
void TFicheDevoir::SaisirPeriodeDevoir(int32_t Ligne) {
  const int32_t i = Ligne - ListeDetailDevoir->FixedRows();
  if (!Modifiable || i < 0 || static_cast<size_t>(i) >= Paires.size()) return;
  const PaireServicePeriode paire = Paires[static_cast<size_t>(i)];
  if (PeriodeFigeePourDevoir(paire.Service, paire.Periode)) {
    AlerteFigee("Vous ne pouvez pas modifier cette période car elle est cloturée et le devoir est noté.");
    return;
  }
  // The pick list opens over the cell; the periods it lists are those of the current service's class.
  QWidget ancre(ListeDetailDevoir->viewport());
  ancre.setGeometry(ListeDetailDevoir->CellRect(ListeDetailDevoir->PositionAffichee(2) - 1, Ligne));
  bool choisie;
  {
    // ChoisirPeriodeSelection is not told the service, so the row's own must be current during the
    // call, not the one the dialog was opened with.
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, paire.Service);
    choisie = ChoisirPeriodeSelection(&ancre);
  }
  if (!choisie || FicheSelection == nullptr) return;
  const int32_t periode = FicheSelection->NumeroSelectionne();
  // Zero or a negative number is no period, and the row keeps the one it had.
  if (periode <= 0) return;
  ChangerPeriodeDevoir(static_cast<size_t>(i), static_cast<uint32_t>(periode));
}

// Opens the coefficient entry over the panel. It works on a local copy, so an abandoned entry
// leaves both the value and the caption as they were.
void TFicheDevoir::PanelCoeffDevoirClick() {
  if (!Modifiable || !PanelInfosDevoir->isEnabled()) return;
  // While the entry is open, keyPressEvent swallows Escape, which would otherwise reject the whole
  // dialog. The flag must be set back before any return.
  EchapFerme = false;
  uint16_t coefficient = CoefficientDevoirSaisi;
  const bool ok = SaisirCoefficientZone(PanelCoeffDevoir, PanelCoeffDevoir->rect(), true, PanelCoeffDevoir->BevelWidth(), 0,
                                        25344, coefficient);
  EchapFerme = true;
  if (!ok) return;
  CoefficientDevoirSaisi = coefficient;
  QString texte;
  ValeurEnTexte(CoefficientDevoirSaisi, false, texte);
  PanelCoeffDevoir->SetCaption(texte);
  // Takes the focus away from the panel, so the next Tab starts from the validation button.
  BtnCreerValider->setFocus();
}

// Opens the coefficient entry on a left click, which is consumed, or on arrival by Tab, which goes
// on to normal handling.
bool TFicheDevoir::eventFilter(QObject* Objet, QEvent* Evenement) {
  if (Objet == PanelCoeffDevoir && Evenement->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(Evenement)->button() == Qt::LeftButton) {
    PanelCoeffDevoirClick();
    return true;
  }
  if (Objet == PanelCoeffDevoir && Evenement->type() == QEvent::FocusIn) {
    // The entry is opened by a zero-delay timer, once the current focus change has been fully
    // handled, rather than from inside it.
    const Qt::FocusReason r = static_cast<QFocusEvent*>(Evenement)->reason();
    // The entry's own end moves the focus too: only a Tab from another control opens it.
    if ((r == Qt::TabFocusReason || r == Qt::BacktabFocusReason) && ChampSaisieNote == nullptr)
      QTimer::singleShot(0, this, [this] {
        // Tested again because the focus may have moved on, or an entry may have opened, before
        // the timer fired.
        if (PanelCoeffDevoir->hasFocus() && ChampSaisieNote == nullptr) PanelCoeffDevoirClick();
      });
  }
  return QDialog::eventFilter(Objet, Evenement);
}

// QDialog closes on Escape; the key is accepted without effect while a coefficient is being
// entered.
void TFicheDevoir::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && !EchapFerme) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

namespace {

// Runs one dialog from start to finish; exec returns once the user has closed it. The release is
// deferred, so a dialog from an earlier call may still be waiting: if that release can be
// cancelled, it is deleted here before the pointer is reused.
void Afficher(bool Creation) {
  if (FicheDevoirAffichee != nullptr && AnnulerLiberationFiche(FicheDevoirAffichee)) {
    delete FicheDevoirAffichee;
    FicheDevoirAffichee = nullptr;
  }
  FicheDevoirAffichee = new TFicheDevoir(Creation);
  FicheDevoirAffichee->FormShow();
  FicheDevoirAffichee->exec();
  LibererFicheDifferee(FicheDevoirAffichee, &FicheDevoirAffichee);
}

}  // namespace

// Both entries work on the current selection: the creation uses ServiceCourantSelection, and
// AfficherDevoir also needs TableDevoirs to be on the assignment to open.
void AfficherCreationDevoir() { Afficher(true); }
void AfficherDevoir() { Afficher(false); }
