// The class graphs' print form: the choice of documents, a preview of one page at a time, the
// title prefix, footer, font and printer, and the printing of one document or of every one.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <array>
#include <cstdint>

#include "EcnPrGraphePages.h"

// Set while the form closes after "Tout imprimer".
extern uint8_t ImpressionGrapheEnCours;

// The page shown, drawn at its report's zoom.
class TApercuGraphe : public QWidget {
 public:
  explicit TApercuGraphe(QWidget* Parent);
  void Montrer(const PageGraphe* Page);
  const PageGraphe* Page() const { return FPage; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  const PageGraphe* FPage = nullptr;
  QImage FImage;
};

// The print dialog of a document: printer, page range and copies, for this form's run only.
class TDialogueImpressionGraphe : public QDialog {
 public:
  TDialogueImpressionGraphe(int32_t NombrePages, QWidget* Parent);
  QComboBox* ComboImprimante;
  QSpinBox *PremierePage, *DernierePage, *Copies;
  QPushButton *BtnOK, *BtnAnnuler;
};

class TFichePrGraphe : public QDialog {
 public:
  explicit TFichePrGraphe(QWidget* Parent = nullptr);
  ~TFichePrGraphe() override;

  QTabWidget* OngletParametres;
  QWidget *PageApercu, *PageParametres;
  TApercuGraphe* PanelPreview;
  QGroupBox* GroupBoxApercu;
  QLabel *LabelGrapheEnCours, *LabelPage;
  QPushButton *BtnPrecedent, *BtnSuivant;
  QToolButton *BtnPagePrecedente, *BtnPageSuivante;
  QGroupBox* GroupBoxChoix;
  QLabel *LabelTypeGraphe, *LabelComparaison;
  QRadioButton *BtnSelectionEleve, *BtnEleveClasseSelectionnee, *BtnEleveToutesClasses, *BtnClassesSelectionnees,
      *BtnToutesClasses, *BtnComparaison;
  QCheckBox* CheckBoxAjouterIdentite;
  QLabel *LabelTitreDePage, *LabelPiedDePage;
  QLineEdit *TitreDePage, *PiedDePage;
  QGroupBox* Polices;
  QComboBox* ComboPolice;
  QGroupBox* GroupBoxImprimante;
  QComboBox* ComboImprimante;
  QPushButton *BtnConfig, *BitImprimerPageEnCours, *BtnValider, *BtnAnnuler;

  int TagComparaison = 5;  // 6 with students picked
  int32_t DocumentCourant = 1;
  int32_t PageCourante = 0;
  int32_t NombreDocuments = 0;
  ListePagesGraphe PagesRapports;
  // The composite report's settings: pages (0, 0: all) and copies.
  int32_t PremierePage = 0, DernierePage = 0, NombreCopies = 1;

  void ConstruireDocumentGraphe();
  void MettreAJourNavigationGraphe();
  void LibererPagesRapports();
  void BtnRadioClick(int Tag);
  void BtnSuivantClick();
  void BtnPrecedentClick();
  void BtnPageSuivanteClick();
  void BtnPagePrecedenteClick();
  void OngletParametresChange(int Page);
  void TitreDePageExit();
  void CheckBoxAjouterIdentiteClick();
  void PiedDePageExit();
  void ComboPoliceChange(int Rang);
  void ComboImprimanteChange(int Rang);
  void BtnConfigClick();
  void BitImprimerPageEnCoursClick();
  // Every document, one job each; stopped by the wait window's interruption.
  void ImprimerTousDocuments();

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;
  bool eventFilter(QObject* Objet, QEvent* e) override;

 private:
  void FormShow();
  void ChoisirDocuments();
  void RemplirPolices();
  void RemplirImprimantes();
  void MontrerPage();
  void LibererPageMontree();
  void ImprimerDocument();
  bool FMontree = false;
  bool FChargement = false;
  // The base does not change while the form is open: level averages and distributions are
  // computed once.
  GardeCalculsGraphes FCalculsGraphes;
};

inline TFichePrGraphe* FichePrGraphe = nullptr;

// The print command on the class graphs: the form of the graph kind shown first, modal,
// released afterwards.
void AfficherImpressionGraphe();
