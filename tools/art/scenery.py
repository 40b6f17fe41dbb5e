"""The corridor, the stage piece, the effects, the HUD and the menu pictures."""


def write_all(write):
    pass
