// The side files of a base: display settings (".cfg") and print settings (".imp") in the
// program's folder, named after the base, and the libraries of generic comments (".app")
// of the user and of the teacher copies. Each starts with a marker and a 64-byte block
// whose first words are its version.
#pragma once

#include "Flux.h"
#include "KalFichier.h"

#include <QString>

// The version of the side file being read, one per kind of file.
extern VersionBase VersionConfigLue;
extern VersionBase VersionImpressionLue;
extern VersionBase VersionAppreciationsLue;
bool VersionConfigAnterieureA(uint16_t a, uint16_t b, uint16_t c, uint16_t d);
bool VersionConfigPosterieureA(uint16_t a, uint16_t b, uint16_t c, uint16_t d);
bool VersionImpressionAnterieureA(uint16_t a, uint16_t b, uint16_t c, uint16_t d);
bool VersionImpressionPosterieureA(uint16_t a, uint16_t b, uint16_t c, uint16_t d);
bool VersionAppreciationsAnterieureA(uint16_t a, uint16_t b, uint16_t c, uint16_t d);

// The comment assistant is shown.
extern bool AssistantSaisieActif;

// Display settings.
QString CheminConfig();
void ChargerConfig();
void InitialiserConfig();
// False when the file is of a newer version (nothing applied but the defaults).
bool LireConfig(TFluxLecture& Flux);
// False when the file could not be written (true when the base has no name yet).
bool SauverConfig();
void EcrireConfig(TFluxEcriture& Flux);

// Print settings.
QString CheminImpression();
void ChargerImpression();
bool LireImpression(TFluxLecture& Flux);
// False when the file could not be written (true when the base has no name yet).
bool SauverImpression();
void EcrireImpression(TFluxEcriture& Flux);

// Libraries of generic comments.
// The file of the library Nom in Dossier.
QString CheminBibliotheque(const QString& Dossier, const QString& Nom);
QString NomBibliothequeUtilisateur();
QString NomBibliothequeCopie();
void CreerBibliothequeVide();
void ChargerAppreciationsGeneriques(const QString& Dossier);
void ChargerAppreciationsGeneriquesBase(const QString& Dossier);
// False when the library's file could not be written.
bool SauverAppreciationsGeneriques(const QString& Dossier, bool BibliothequeUtilisateur);
bool LireFichierAppreciationsGeneriques(TFluxLecture& Flux, bool BibliothequeUtilisateur);
void EcrireFichierAppreciationsGeneriques(TFluxEcriture& Flux, bool BibliothequeUtilisateur);

// A side file that cannot be read is put aside under the same name followed by ".illisible"
// (replacing an older one), so that nothing the user had is lost.
void SupprimerFichierAnnexe(const QString& Chemin);
