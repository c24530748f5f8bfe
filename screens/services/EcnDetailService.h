// The detail dialog of a grouped service: its per-class parts, sub-services and attached
// services, the service each part is attached to and the coefficients that weigh them.
#pragma once

#include "KalDetailService.h"
#include "VCLListeTriee.h"

#include <QDialog>
#include <QPushButton>

#include <cstdint>
#include <vector>

// A copy of the first selected row, zero when none is selected.
extern TypeLigneDetailService LigneDetailChoisie;

class TFicheDetailService : public QDialog {
 public:
  explicit TFicheDetailService(QWidget* Parent = nullptr);
  ~TFicheDetailService() override;

  TVekSortedStringList* ListeDetail;
  QPushButton* BtnFermer;

  void SetNumeroServicePrincipal(uint32_t Service);
  uint32_t NumeroServicePrincipal() const { return FService; }
  ModeDetailService Mode() const { return FMode; }
  void RafraichirDetailService();
  void FormShow();
  void FormResize();

  // The edits of a data row (from 1) with the value already chosen; they refuse locked services.
  void AppliquerCoefficient(uint32_t Ligne, int16_t Coefficient);
  void AppliquerCoefficientGeneral(uint32_t Ligne, int16_t Coefficient);
  // The pick list of the attachment of a heading row, then the change.
  void ChoisirRattachement(uint32_t Ligne);

 private:
  void Editer(const QString& Colonne, int32_t ACol, int32_t ARow, bool& Continuer);
  uint32_t FService = 0;
  ModeDetailService FMode = ModeDetailService::Groupe;
  std::vector<uint32_t> Pointeurs;  // the current detail row, saved around each painted zone
};

extern TFicheDetailService* FicheDetailService;
// The dialog on a service (or on the service it belongs to), modal; the caller refreshes.
void AfficherDetailService(uint32_t Service);
