#include "EcnDevoir.h"

#include "EcnAffNote.h"
#include "EcnLstService.h"
#include "Interaction.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalJourFerie.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationDevoirService.h"
#include "KalService.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Texte(const char* Cle, const char* Defaut) { return Traduire(Cle, QString::fromUtf8(Defaut)); }

struct DonneesNoteDansClasse {
  uint32_t Classe;
  TypeDate Date;
  bool Trouve = false;
};

bool NoteDansClasse(void* Donnees) {
  auto& d = *static_cast<DonneesNoteDansClasse*>(Donnees);
  EmpilerPositionEleves();
  AllerAEnregistrement(TableEleves, TableNotesDEleve->Eleve);
  d.Trouve = StatutTable == StatutTrouve && EleveDansClasseALaDate(d.Classe, d.Date);
  DepilerPositionEleves();
  return d.Trouve;
}

bool AjouterPartie(void* Donnees) {
  static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableServices));
  return false;
}

void AlerteFigee(const char* Message) {
  AfficherMessage(true, QString::fromUtf8(Message), QString(), GenreAlerte, Boutons({BoutonOK}), 0);
}

}  // namespace

bool DevoirNoteDansClasse(uint32_t Service, uint32_t Devoir) {
  EmpilerPositionServices();
  EmpilerPositionDevoirs();
  AllerAEnregistrement(TableServices, Service);
  const uint32_t classe = StatutTable == StatutTrouve ? TableServices->Classe : 0;
  AllerAEnregistrement(TableDevoirs, Devoir);
  DonneesNoteDansClasse d{classe, StatutTable == StatutTrouve ? TableDevoirs->Date : 0};
  if (classe != 0 && StatutTable == StatutTrouve) ParcourirNotesDuDevoir(NoteDansClasse, &d);
  DepilerPositionDevoirs();
  DepilerPositionServices();
  return d.Trouve;
}

TFicheDevoir::TFicheDevoir(bool Creation_, QWidget* Parent) : QDialog(Parent), Creation(Creation_) {
  setFixedSize(287, 402);
  auto* fond = new QVBoxLayout(this);
  PanelInfosDevoir = new QWidget(this);
  auto* infos = new QHBoxLayout(PanelInfosDevoir);
  PanelCoeffDevoir = new QLabel(PanelInfosDevoir);
  SaisieDateDevoir = new QDateEdit(PanelInfosDevoir);
  SaisieDateDevoir->setCalendarPopup(true);
  infos->addWidget(new QLabel(Texte("EcnDevoirCoefficient", "Coefficient :"), PanelInfosDevoir));
  infos->addWidget(PanelCoeffDevoir);
  infos->addWidget(new QLabel(Texte("EcnDevoirDate", "Date :"), PanelInfosDevoir));
  infos->addWidget(SaisieDateDevoir);
  fond->addWidget(PanelInfosDevoir);
  PanelInfosServices = new QWidget(this);
  fond->addWidget(PanelInfosServices);
  CBDevoirVerrouille = new QCheckBox(Texte("EcnDevoirVerrouille", "Devoir verrouillé"), this);
  CBDevoirFacultatif = new QCheckBox(Texte("EcnDevoirFacultatif", "Devoir facultatif"), this);
  fond->addWidget(CBDevoirVerrouille);
  fond->addWidget(CBDevoirFacultatif);
  BtnCreerValider = new QPushButton(this);
  BtnAnnulerFermer = new QPushButton(Texte("EcnDevoirAnnuler", "Annuler"), this);
  BtnSupprimer = new QPushButton(Texte("EcnDevoirSupprimer", "Supprimer"), this);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(BtnCreerValider);
  boutons->addWidget(BtnAnnulerFermer);
  boutons->addWidget(BtnSupprimer);
  fond->addLayout(boutons);
  connect(CBDevoirVerrouille, &QCheckBox::clicked, this, [this] { CBDevoirClick(CBDevoirVerrouille); });
  connect(CBDevoirFacultatif, &QCheckBox::clicked, this, [this] { CBDevoirClick(CBDevoirFacultatif); });
  connect(BtnCreerValider, &QPushButton::clicked, this, [this] {
    if (BtnCreerValiderClick()) accept();
  });
  connect(BtnAnnulerFermer, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnSupprimer, &QPushButton::clicked, this, [this] {
    BtnSupprimerClick();
    accept();
  });

  if (!Creation && TableDevoirs != nullptr) Devoir = NumeroEnregistrement(TableDevoirs);
  Service = ServiceCourantSelection;
  EmpilerPositionServices();
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable == StatutTrouve && TableServices->Classe != 0 && TableServices->Groupe != 0 && AllerServiceDuGroupe())
    Service = NumeroEnregistrement(TableServices);
  // The right to change an assignment comes from its own service, not from the row it was opened from.
  uint32_t proprietaire = Service;
  if (Devoir != 0) {
    AllerAEnregistrement(TableDevoirs, Devoir);
    if (StatutTable == StatutTrouve) proprietaire = TableDevoirs->Service;
  }
  Modifiable = ProfesseurCourant <= 1 || ServiceDuProfesseur(proprietaire, ProfesseurCourant);
  DepilerPositionServices();
  SaisieDateDevoir->setDateRange(JoursVersDate(DebutAnneeScolaire), JoursVersDate(DebutAnneeScolaire + 365));
}

void TFicheDevoir::FormShow() {
  QString mode;
  TypeDevoir d{};
  if (Devoir != 0) {
    AllerAEnregistrement(TableDevoirs, Devoir);
    if (StatutTable == StatutTrouve) d = *TableDevoirs;
  }
  if (!Modifiable) {
    mode = Texte("EcnDevoirVisualisation", "Visualisation");
    BtnCreerValider->setText(Texte("EcnDevoirValider", "Valider"));
    BtnSupprimer->hide();
  } else if (Creation) {
    mode = Texte("EcnDevoirCreation", "Création");
    BtnCreerValider->setText(Texte("EcnDevoirCreer", "Créer"));
    BtnSupprimer->hide();
    d.Date = static_cast<TypeDate>(static_cast<int64_t>(Maintenant()));
    d.Coefficient = CoefficientUn;
    d.Verrouille = 0;
    d.Optionnel = 0;
  } else {
    mode = Texte("EcnDevoirModification", "Modification");
    BtnCreerValider->setText(Texte("EcnDevoirValider", "Valider"));
    BtnSupprimer->show();
  }
  setWindowTitle(mode + QLatin1Char(' ') + Texte("EcnDevoirDUnDevoir", "d'un devoir"));
  CBDevoirVerrouille->setVisible(!Creation);
  CBDevoirVerrouille->setChecked(d.Verrouille != 0);
  CBDevoirFacultatif->setChecked(d.Optionnel != 0);
  CBDevoirVerrouille->setEnabled(Modifiable);
  CBDevoirFacultatif->setEnabled(Modifiable);
  if (d.Date < DebutAnneeScolaire || d.Date > DebutAnneeScolaire + 365) d.Date = DebutAnneeScolaire;
  SaisieDateDevoir->setDate(JoursVersDate(d.Date));
  SaisieDateDevoir->setEnabled(Modifiable);
  CoefficientDevoirSaisi = d.Coefficient;
  QString coefficient;
  ValeurEnTexte(CoefficientDevoirSaisi, false, coefficient);
  PanelCoeffDevoir->setText(coefficient);
  RafraichirDetailDevoir();
  AjusterEtatsDevoir();
}

void TFicheDevoir::RafraichirDetailDevoir() {
  Paires.clear();
  EmpilerPositionServices();
  uint32_t service = Service;
  if (Devoir != 0) {
    AllerAEnregistrement(TableDevoirs, Devoir);
    if (StatutTable == StatutTrouve) service = TableDevoirs->Service;
  }
  std::vector<uint32_t> services;
  AllerAEnregistrement(TableServices, service);
  if (StatutTable == StatutTrouve && TableServices->Groupe != 0 && TableServices->Classe == 0)
    ParcourirPartiesDeClasse(AjouterPartie, &services);
  else
    services.push_back(service);
  for (uint32_t s : services) {
    uint32_t periode = 0;
    AllerAEnregistrement(TableServices, s);
    if (Creation) {
      EmpilerPositionClasses();
      AllerAEnregistrement(TableClasses, TableServices->Classe);
      if (StatutTable == StatutTrouve) periode = static_cast<uint32_t>(std::max(0, PeriodeCouranteDuType(TableClasses->TypeNotation)));
      DepilerPositionClasses();
    } else {
      EmpilerPositionRelationsDevoirService();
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
      DepilerPositionRelationsDevoirService();
    }
    Paires.push_back({s, periode});
  }
  DepilerPositionServices();
}

bool TFicheDevoir::PeriodeFigeePourDevoir(uint32_t Service_, uint32_t Periode) const {
  return !Creation && Periode != 0 && PeriodeCloturee(Periode) && DevoirNoteDansClasse(Service_, Devoir);
}

bool TFicheDevoir::DevoirFigeParCloture() const {
  for (const PaireServicePeriode& p : Paires)
    if (PeriodeFigeePourDevoir(p.Service, p.Periode)) return true;
  return false;
}

void TFicheDevoir::AjusterEtatsDevoir() {
  const bool fige = DevoirFigeParCloture();
  const bool libre = Modifiable && !CBDevoirVerrouille->isChecked();
  const bool libre2 = libre && !fige;
  PanelInfosDevoir->setEnabled(libre2);
  CBDevoirFacultatif->setEnabled(libre2);
  BtnSupprimer->setEnabled(libre2);
  PanelInfosServices->setEnabled(libre);
  CBDevoirVerrouille->setEnabled(Modifiable && !fige);
  BtnCreerValider->setEnabled(Modifiable);
}

void TFicheDevoir::CBDevoirClick(QCheckBox* Case) {
  if (!Modifiable || DevoirFigeParCloture()) return;
  QPalette p = Case->palette();
  p.setColor(QPalette::WindowText, Case->isChecked() ? Qt::red : Qt::black);
  Case->setPalette(p);
  AjusterEtatsDevoir();
}

bool TFicheDevoir::ChangerPeriodeDevoir(size_t Ligne, uint32_t Periode) {
  if (Ligne >= Paires.size()) return false;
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

bool TFicheDevoir::BtnCreerValiderClick() {
  if (!Modifiable) return true;
  // No assignment is created in a closed period.
  if (Creation)
    for (const PaireServicePeriode& p : Paires)
      if (p.Periode != 0 && PeriodeCloturee(p.Periode)) {
        AlerteFigee("Vous ne pouvez pas affecter cette période car elle est cloturée et le devoir est noté.");
        return false;
      }
  const TypeDate date = static_cast<TypeDate>(static_cast<int64_t>(DateVersJours(SaisieDateDevoir->date())));
  if (Creation) {
    ViderDevoir(*TableDevoirs);
    TableDevoirs->Date = date;
    TableDevoirs->Coefficient = CoefficientDevoirSaisi;
    TableDevoirs->Verrouille = CBDevoirVerrouille->isChecked() ? 1 : 0;
    TableDevoirs->Optionnel = CBDevoirFacultatif->isChecked() ? 1 : 0;
    if (!CreerDevoir(Service, Paires)) {
      AfficherMessage(true, Texte("EcnDevoirEchecCreation", "Le devoir n'a pas pu être créé."), QString(), GenreAlerte,
                      Boutons({BoutonOK}), 0);
      return false;
    }
    Devoir = NumeroEnregistrement(TableDevoirs);
  } else {
    AllerAEnregistrement(TableDevoirs, Devoir);
    if (StatutTable != StatutTrouve) return false;
    ChangerCoefficientDevoir(CoefficientDevoirSaisi);
    TableDevoirs->Date = date;
    TableDevoirs->Verrouille = CBDevoirVerrouille->isChecked() ? 1 : 0;
    TableDevoirs->Optionnel = CBDevoirFacultatif->isChecked() ? 1 : 0;
    ModifierEnregistrement(TableDevoirs);
    if (StatutTable < 0) {
      AfficherMessage(true, Texte("EcnDevoirEchecModification", "Le devoir n'a pas pu être modifié."), QString(),
                      GenreAlerte, Boutons({BoutonOK}), 0);
      return false;
    }
    ChangerPeriodesDevoir(Devoir, Paires);
    AllerAEnregistrement(TableDevoirs, Devoir);
    CalculerStatistiquesDevoir();
  }
  MarquerBaseModifiee();
  return true;
}

void TFicheDevoir::BtnSupprimerClick() {
  if (!Modifiable || Devoir == 0) return;
  if (AfficherMessage(true, Texte("EcnDevoirVoulezVousSupprimer", "Voulez-vous supprimer ce devoir ?"), QString(),
                      GenreConfirmation, Boutons({BoutonOui, BoutonAnnuler}), 0) != mrYes)
    return;
  SupprimerDevoir(Devoir);
  MarquerBaseModifiee();
}

namespace {
void Afficher(bool Creation) {
  TFicheDevoir fiche(Creation);
  fiche.FormShow();
  fiche.exec();
  RafraichirGrilleNotes();
}
}  // namespace

void AfficherCreationDevoir() { Afficher(true); }
void AfficherDevoir() { Afficher(false); }
