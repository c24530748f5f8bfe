// The dual-list chooser: elements not chosen stand in an origin list, the chosen ones in a
// destination list in the user's order; buttons move them across (each element and each
// transfer may be vetoed by the screen) and move the selected destination element up or down.
#pragma once

#include "Longset.h"
#include "VCLListeColonnes.h"
#include "VekPanel.h"
#include "VekSpeedButton.h"

#include <QPushButton>

#include <functional>

class TVekSelection;
using TNotifySelection = std::function<void(TVekSelection* Sender)>;
using TRequetePassage = std::function<bool(TVekSelection* Sender, uint32_t Element)>;
using TRequeteTransfert = std::function<bool(TVekSelection* Sender, uint32_t Demandes, uint32_t Accordes)>;
using TPassageEvent = std::function<void(TVekSelection* Sender, TypeTableauIndices& Passes)>;
using TClicMonterDescendre = std::function<void(TVekSelection* Sender, uint32_t NouvelElementInf, uint32_t NouvelElementSup)>;
using TCurseurSelection = std::function<bool(TVekSelection* Sender, TListCoord Cellule)>;

// The move buttons' pictures: two glyphs each, normal and disabled.
QImage GlypheFlecheSelection(bool VersLeHaut);

class TVekSelection : public TVekPanel {
  Q_OBJECT

 public:
  explicit TVekSelection(QWidget* Parent = nullptr);
  ~TVekSelection() override;

  TypeTableauIndices ElementsOrigine;      // ascending
  TypeTableauIndices ElementsDestination;  // in the user's order
  TVekStringList* ListeOrigine = nullptr;
  TVekStringList* ListeDestination = nullptr;
  QPushButton* BtnAjouter = nullptr;
  QPushButton* BtnEnlever = nullptr;
  QPushButton* BtnTous = nullptr;
  QPushButton* BtnAucun = nullptr;
  TVekSpeedButton* BtnMonter = nullptr;
  TVekSpeedButton* BtnDescendre = nullptr;

  bool PanelUpDownVisible() const { return FPanelUpDownVisible; }
  void SetPanelUpDownVisible(bool v);
  QString BtnAjouterCaption() const { return BtnAjouter->text(); }
  void SetBtnAjouterCaption(const QString& v) { BtnAjouter->setText(v); }
  QString BtnTousCaption() const { return BtnTous->text(); }
  void SetBtnTousCaption(const QString& v) { BtnTous->setText(v); }
  QString BtnAucunCaption() const { return BtnAucun->text(); }
  void SetBtnAucunCaption(const QString& v) { BtnAucun->setText(v); }
  bool AvecRetaillage = true;
  bool BtnEnleverAutorise = true;
  void SetFontOrigine(const QFont& f) { ListeOrigine->setFont(f); }
  void SetFontDestination(const QFont& f) { ListeDestination->setFont(f); }

  void AjouterElement(uint32_t Element, bool VersDestination);
  void Actualiser();
  void Ajouter();
  void Enlever();
  void Tous();
  void Aucun();
  void Monter();
  void Descendre();
  void Disposer();

  TNotifySelection OnListeChange;
  TRequetePassage SurRequetePassage;
  TRequeteTransfert SurRequeteTransfert;
  TPassageEvent SurPassageVersDestination, SurPassageVersOrigine;
  TClicMonterDescendre OnClicUp, OnClicDown;
  TCurseurSelection SurAccederAuPremierOrigine, SurAvancerOrigine, SurAccederAuPremierDestination,
      SurAvancerDestination;
  TNotifySelection SurSauverOrigine, SurRestaurerOrigine, SurSauverDestination, SurRestaurerDestination;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  TVekPanel* NouveauPanneau(TAlign Align);
  TVekStringList* NouvelleListe(TVekPanel* Panneau);
  // Moves the passed elements from the origin to the destination (or back), selecting them there.
  void Transferer(bool VersDestination, bool TousLesElements);
  void SelectionnerUnique(TVekStringList* Liste, uint32_t Ligne);

  bool FPanelUpDownVisible = true;
  TVekPanel* FPanneauOrigine = nullptr;
  TVekPanel* FPanneauBoutons = nullptr;
  TVekPanel* FPanneauDeplacement = nullptr;
  TVekPanel* FPanneauDestination = nullptr;
};
